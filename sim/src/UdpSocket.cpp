/*
 * Wraps one non-blocking loopback UDP descriptor, with -1 meaning closed. Sending either goes
 * straight to sendto or, with hold-back on, queues in m_held until flush empties the queue in
 * batches. Receiving takes datagrams singly or in batches and trims their ends the same way.
 * Closing, which destruction, reopening and move assignment all do, flushes the queue first.
 */
#include "UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace standin {

UdpSocket::~UdpSocket() { close(); }

UdpSocket::UdpSocket(UdpSocket&& o) noexcept
    : m_fd(o.m_fd), m_port(o.m_port), m_holdBack(o.m_holdBack), m_held(std::move(o.m_held)) {
  // Leaves the source closed, so its destructor doesn't close the descriptor that now belongs
  // here.
  o.m_fd = -1;
  o.m_held.clear();
}

UdpSocket& UdpSocket::operator=(UdpSocket&& o) noexcept {
  if (this != &o) {
    // Must come before the members are replaced: it sends this socket's own queue through its old
    // descriptor and then closes that.
    close();
    m_fd = o.m_fd;
    m_port = o.m_port;
    m_holdBack = o.m_holdBack;
    m_held = std::move(o.m_held);
    o.m_fd = -1;
    o.m_held.clear();
  }
  return *this;
}

void UdpSocket::close() {
  flush();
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
  // Reads the bound address back, since with port 0 the kernel has chosen the port.
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const int size = 1 << 20;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  // Set only once the bind has worked, so a failed open leaves the socket closed.
  m_fd = fd;
  m_port = ntohs(addr.sin_port);
  return true;
}

namespace {

sockaddr_in toSockaddr(const Address& a) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Address already holds network order, so neither field is converted.
  addr.sin_addr.s_addr = a.ip;
  addr.sin_port = a.port;
  return addr;
}

// The datagram's text without trailing zero bytes and line ends.
std::size_t textSize(const char* buf, std::size_t size) {
  while (size > 0 && (buf[size - 1] == '\0' || buf[size - 1] == '\n' || buf[size - 1] == '\r')) --size;
  return size;
}

}  // namespace

bool UdpSocket::sendNow(const Address& to, const char* data, std::size_t size) const {
  const sockaddr_in addr = toSockaddr(to);
  const ssize_t n = ::sendto(m_fd, data, size, 0, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  // The socket doesn't wait, so a full send buffer also ends up as false here.
  return n == static_cast<ssize_t>(size);
}

bool UdpSocket::send(const Address& to, const std::string& text) const {
  if (m_fd < 0) return false;
  if (m_holdBack) {
    // The length of size + 1 takes in the string's terminating zero, so the queued bytes equal
    // those sent at once.
    m_held.push_back({to, std::string(text.c_str(), text.size() + 1)});
    return true;
  }
  return sendNow(to, text.c_str(), text.size() + 1);
}

void UdpSocket::flush() const {
  if (m_held.empty()) return;
  std::vector<Outgoing> held;
  // The queue is emptied before the descriptor is checked, so texts held by a closed socket are
  // discarded and not sent after a later open.
  held.swap(m_held);
  if (m_fd < 0) return;
#ifdef __linux__
  constexpr std::size_t kBatch = 64;
  std::size_t next = 0;
  while (next < held.size()) {
    const std::size_t count = std::min(kBatch, held.size() - next);
    mmsghdr msgs[kBatch];
    iovec iovs[kBatch];
    sockaddr_in addrs[kBatch];
    for (std::size_t i = 0; i < count; ++i) {
      Outgoing& o = held[next + i];
      addrs[i] = toSockaddr(o.to);
      // The message headers only point at addrs, iovs and the strings in held, so all of these
      // must stay in place until sendmmsg returns.
      iovs[i] = {&o.data[0], o.data.size()};
      msgs[i] = {};
      msgs[i].msg_hdr.msg_name = &addrs[i];
      msgs[i].msg_hdr.msg_namelen = sizeof addrs[i];
      msgs[i].msg_hdr.msg_iov = &iovs[i];
      msgs[i].msg_hdr.msg_iovlen = 1;
    }
    // May send fewer than asked: with 100 held, the first call offers 64, and if 10 go out the
    // next call starts at the eleventh. An error is returned only when the first datagram of a
    // call fails, so skipping one entry steps over exactly that one and the loop always advances.
    const int sent = ::sendmmsg(m_fd, msgs, static_cast<unsigned>(count), 0);
    if (sent < 0 && errno == ENOSYS) break;  // not in this kernel: one at a time below
    // The first datagram not sent is lost, as a failed sendto loses it.
    next += sent > 0 ? static_cast<std::size_t>(sent) : 1;
  }
  // Empties the list after a complete run; after the ENOSYS exit it keeps the unsent rest for the
  // loop below.
  held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(std::min(next, held.size())));
#endif
  for (const Outgoing& o : held) sendNow(o.to, o.data.data(), o.data.size());
}

bool UdpSocket::receive(std::string& text, Address& from) const {
  if (m_fd < 0) return false;
  char buf[kMaxDatagram + 1];
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  const ssize_t n = ::recvfrom(m_fd, buf, kMaxDatagram, 0, reinterpret_cast<sockaddr*>(&addr), &len);
  if (n < 0) return false;
  // An empty datagram has n == 0 and still counts as received, with empty text. Bytes beyond
  // kMaxDatagram are cut off by recvfrom.
  text.assign(buf, textSize(buf, static_cast<std::size_t>(n)));
  from.ip = addr.sin_addr.s_addr;
  from.port = addr.sin_port;
  return true;
}

std::size_t UdpSocket::receiveBatch(std::vector<Datagram>& out, std::size_t max) const {
  if (m_fd < 0 || max == 0) return 0;
#ifdef __linux__
  char bufs[kReceiveBatch][kMaxDatagram];
  mmsghdr msgs[kReceiveBatch];
  iovec iovs[kReceiveBatch];
  sockaddr_in addrs[kReceiveBatch];
  // One call takes at most kReceiveBatch datagrams even when max is larger, so a full batch may
  // leave more waiting.
  const std::size_t count = std::min(max, kReceiveBatch);
  for (std::size_t i = 0; i < count; ++i) {
    iovs[i] = {bufs[i], kMaxDatagram};
    msgs[i] = {};
    msgs[i].msg_hdr.msg_name = &addrs[i];
    msgs[i].msg_hdr.msg_namelen = sizeof addrs[i];
    msgs[i].msg_hdr.msg_iov = &iovs[i];
    msgs[i].msg_hdr.msg_iovlen = 1;
  }
  const int n = ::recvmmsg(m_fd, msgs, static_cast<unsigned>(count), MSG_DONTWAIT, nullptr);
  // Only a missing system call falls through to the single receives; any other error, such as
  // nothing waiting, returns 0.
  if (n >= 0 || errno != ENOSYS) {
    for (int i = 0; i < n; ++i) {
      Datagram d;
      d.text.assign(bufs[i], textSize(bufs[i], msgs[i].msg_len));
      d.from.ip = addrs[i].sin_addr.s_addr;
      d.from.port = addrs[i].sin_port;
      out.push_back(std::move(d));
    }
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
#endif
  // One at a time where there is no batch call.
  std::size_t taken = 0;
  Datagram d;
  while (taken < max && receive(d.text, d.from)) {
    // Copied, not moved, because d is filled again on the next pass.
    out.push_back(d);
    ++taken;
  }
  return taken;
}

}  // namespace standin
