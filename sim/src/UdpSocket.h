#ifndef STANDIN_UDPSOCKET_H
#define STANDIN_UDPSOCKET_H

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace standin {

// A client's address as the stand-in stores it: always a loopback address,
// the one the client's datagrams came from.
struct Address {
  std::uint32_t ip = 0;  // network order
  std::uint16_t port = 0;  // network order

  bool operator==(const Address& o) const { return ip == o.ip && port == o.port; }
  bool operator!=(const Address& o) const { return !(*this == o); }
};

// A non-blocking UDP socket bound to 127.0.0.1; closed on destruction.
class UdpSocket {
 public:
  static constexpr std::size_t kMaxDatagram = 8192;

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

  // Sends the text and its terminating zero byte.
  bool send(const Address& to, const std::string& text) const;
  // Receives one datagram without waiting; false when there is none.
  // Trailing zero bytes and line ends are dropped.
  bool receive(std::string& text, Address& from) const;

 private:
  void close();
  int m_fd = -1;
  int m_port = 0;
};

}  // namespace standin

#endif
