#ifndef STANDIN_UDPSOCKET_H
#define STANDIN_UDPSOCKET_H

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// A client's address as the stand-in stores it: always a loopback address,
// the one the client's datagrams came from.
struct Address {
  std::uint32_t ip = 0;  // network order
  std::uint16_t port = 0;  // network order

  bool operator==(const Address& o) const { return ip == o.ip && port == o.port; }
  bool operator!=(const Address& o) const { return !(*this == o); }
};

// One datagram received: its text (trailing zero bytes and line ends
// dropped) and where it came from.
struct Datagram {
  std::string text;
  Address from;
};

// A non-blocking UDP socket bound to 127.0.0.1; closed on destruction.
//
// A socket may hold back what it sends (setHoldBack): its texts then wait,
// in the order sent, until flush(), which sends them in as few system calls
// as the platform allows (sendmmsg on Linux, else one sendto each).
class UdpSocket {
 public:
  static constexpr std::size_t kMaxDatagram = 8192;
  // Datagrams taken by one system call of receiveBatch.
  static constexpr std::size_t kReceiveBatch = 8;

  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  UdpSocket(UdpSocket&& o) noexcept;
  UdpSocket& operator=(UdpSocket&& o) noexcept;

  // Binds to 127.0.0.1:port (0 picks a free port); false with a reason.
  bool open(int port, std::string& err);
  bool isOpen() const { return m_fd >= 0; }
  int fd() const { return m_fd; }
  int port() const { return m_port; }

  // Sends the text and its terminating zero byte; a socket that holds
  // back queues them (and answers true).
  bool send(const Address& to, const std::string& text) const;
  // Receives one datagram without waiting; false when there is none.
  // Trailing zero bytes and line ends are dropped.
  bool receive(std::string& text, Address& from) const;
  // Receives up to max datagrams without waiting, in the order they came,
  // appending them to out; their number (0: none was there).
  std::size_t receiveBatch(std::vector<Datagram>& out, std::size_t max) const;

  void setHoldBack(bool holdBack) { m_holdBack = holdBack; }
  // Sends what was held back, in order. A datagram that cannot be sent is
  // lost, as one sent at once would be.
  void flush() const;

 private:
  struct Outgoing {
    Address to;
    std::string data;  // with the terminating zero byte
  };
  void close();
  bool sendNow(const Address& to, const char* data, std::size_t size) const;
  int m_fd = -1;
  int m_port = 0;
  bool m_holdBack = false;
  mutable std::vector<Outgoing> m_held;
};

}  // namespace standin

#endif
