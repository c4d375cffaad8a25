#include "UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace standin {

UdpSocket::~UdpSocket() { close(); }

UdpSocket::UdpSocket(UdpSocket&& o) noexcept : m_fd(o.m_fd), m_port(o.m_port) { o.m_fd = -1; }

UdpSocket& UdpSocket::operator=(UdpSocket&& o) noexcept {
  if (this != &o) {
    close();
    m_fd = o.m_fd;
    m_port = o.m_port;
    o.m_fd = -1;
  }
  return *this;
}

void UdpSocket::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool UdpSocket::open(int port, std::string& err) {
  close();
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    err = std::string("cannot create socket: ") + std::strerror(errno);
    return false;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    err = "cannot bind 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const int size = 1 << 20;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  m_fd = fd;
  m_port = ntohs(addr.sin_port);
  return true;
}

bool UdpSocket::send(const Address& to, const std::string& text) const {
  if (m_fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = to.ip;
  addr.sin_port = to.port;
  const ssize_t n = ::sendto(m_fd, text.c_str(), text.size() + 1, 0,
                             reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  return n == static_cast<ssize_t>(text.size() + 1);
}

bool UdpSocket::receive(std::string& text, Address& from) const {
  if (m_fd < 0) return false;
  char buf[kMaxDatagram + 1];
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  const ssize_t n = ::recvfrom(m_fd, buf, kMaxDatagram, 0, reinterpret_cast<sockaddr*>(&addr), &len);
  if (n < 0) return false;
  std::size_t size = static_cast<std::size_t>(n);
  while (size > 0 && (buf[size - 1] == '\0' || buf[size - 1] == '\n' || buf[size - 1] == '\r')) --size;
  text.assign(buf, size);
  from.ip = addr.sin_addr.s_addr;
  from.port = addr.sin_port;
  return true;
}

}  // namespace standin
