#ifndef KVO_OUTPUT_RELAY_H
#define KVO_OUTPUT_RELAY_H

// Keeps a program's output streams from ever holding it up. Standard
// output and the error stream may be a pipe, a socket or a terminal that
// nobody reads: once it is full, a write to it waits until it is read, and
// every thread that writes a line (the listener that reports a bad
// message, the main thread, the console) would wait with it, holding the
// lock of its stream, so that no command goes out and a stop signal cannot
// end the program.
//
// An OutputRelay puts a pipe of its own between the program and each such
// stream: whatever writes to the stream's descriptor (the C++ streams, the
// C streams, a signal handler's write) writes into that pipe, a reader
// thread takes it out at once into a bounded store, and a writer thread
// writes the store to the real stream. Only the writer ever waits for the
// stream. When the store is full, the text that comes is dropped, whole
// lines, and counted; once there is room again one line tells how many
// lines were dropped. A regular file never holds a writer up and is left
// as it is.
//
// finish() (at the latest the destructor) gives the held text a bounded
// time to be written and puts the streams back: on a stream that nobody
// reads the program still ends in time, the held text then lost.

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class OutputRelay
{
public:
  // The most text held for one stream.
  static constexpr std::size_t               MAX_HELD = 1 << 20;
  // How long finish() waits for the held text to be written.
  static constexpr std::chrono::milliseconds FINISH_WAIT{ 500 };

  // Relays each descriptor of fds that is a pipe, a socket or a character
  // device. Called first in main, before anything is written and after the
  // stop signals are blocked (the relay's threads take no signal).
  explicit OutputRelay( const std::vector<int> &fds,
                        std::size_t             iMaxHeld = MAX_HELD );
  // finish( )
  ~OutputRelay( );
  OutputRelay( const OutputRelay & )            = delete;
  OutputRelay &operator=( const OutputRelay & ) = delete;

  // Flushes the C streams, then waits at most maxWait for all the held text
  // to be written and puts each stream back. A stream whose text could not
  // all be written in that time is not waited for any longer: its
  // descriptor then writes to nowhere, so that nothing later waits for it.
  // True when all was written. Only the first call does it; a later one,
  // from any thread, waits for the first and gives its result.
  bool finish( std::chrono::milliseconds maxWait = FINISH_WAIT );

  // The number of streams relayed.
  std::size_t getRelayed( ) const;

  struct Channel;  // one relayed stream

private:
  std::vector<std::shared_ptr<Channel>> m_channels;
  std::vector<std::thread>              m_threads;  // two a channel
  std::mutex                            m_finishMutex;
  bool                                  m_bFinished   = false;
  bool                                  m_bAllWritten = true;

  // Starts the relay of fd (a pipe of its own and the two threads).
  void relay( int fd, std::size_t iMaxHeld );
};

#endif
