#ifndef KVO_TESTS_BOUNDED_CALL_H
#define KVO_TESTS_BOUNDED_CALL_H

// A call that a broken build could leave waiting for ever (a wait that is
// not woken, a lock that is never given back) runs on a thread of its own,
// and the test waits for it a bounded time, so that it fails in seconds
// instead of running into the CTest time-out. A call that does not return
// in time is left to its detached thread: the test has failed, and what
// the call uses must not be destroyed under it (the test then leaks it).

#include <chrono>
#include <future>
#include <memory>
#include <thread>

// How long a call that is to return at once may take on a loaded machine.
const std::chrono::seconds BOUNDED_CALL_WAIT( 10 );

class BoundedCall
{
  std::shared_ptr<std::promise<void>> m_done;
  std::future<void>                   m_returned;

public:
  // Starts fn( ) on a thread of its own.
  template <typename Function>
  explicit BoundedCall( Function fn ) :
    m_done( std::make_shared<std::promise<void>>( ) ),
    m_returned( m_done->get_future( ) )
  {
    std::thread(
      [fn, done = m_done]( ) mutable
      {
        fn( );
        done->set_value( );
      } )
      .detach( );
  }

  // Waits at most maxWait for the call; true when it returned.
  bool returnsWithin( std::chrono::milliseconds maxWait = BOUNDED_CALL_WAIT )
  {
    return m_returned.valid( ) &&
           m_returned.wait_for( maxWait ) == std::future_status::ready;
  }
};

// Runs fn( ) and waits at most maxWait for it; true when it returned.
template <typename Function>
bool returnsWithin( Function                  fn,
                    std::chrono::milliseconds maxWait = BOUNDED_CALL_WAIT )
{
  return BoundedCall( fn ).returnsWithin( maxWait );
}

#endif
