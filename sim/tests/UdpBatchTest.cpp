// A socket that holds back what it sends: nothing leaves before flush(),
// then everything leaves in the order sent, also more than one system
// call's worth; receiveBatch takes the datagrams in the order they came.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

#include "UdpSocket.h"

namespace {

using standin::Address;
using standin::Datagram;
using standin::UdpSocket;

Address loopback(int port) {
  Address a;
  a.ip = htonl(INADDR_LOOPBACK);
  a.port = htons(static_cast<std::uint16_t>(port));
  return a;
}

std::vector<Datagram> receiveAll(const UdpSocket& s) {
  std::vector<Datagram> got;
  while (s.receiveBatch(got, 1000) > 0) {
  }
  return got;
}

TEST(UdpBatchTest, HeldBackTextsLeaveInOrderOnFlush) {
  std::string err;
  UdpSocket sender, receiver;
  ASSERT_TRUE(sender.open(0, err)) << err;
  ASSERT_TRUE(receiver.open(0, err)) << err;
  sender.setHoldBack(true);

  const int kTexts = 150;  // more than one batch of either call
  for (int i = 0; i < kTexts; ++i) ASSERT_TRUE(sender.send(loopback(receiver.port()), "(text " + std::to_string(i) + ")"));
  EXPECT_TRUE(receiveAll(receiver).empty());

  sender.flush();
  const std::vector<Datagram> got = receiveAll(receiver);
  ASSERT_EQ(static_cast<std::size_t>(kTexts), got.size());
  for (int i = 0; i < kTexts; ++i) {
    EXPECT_EQ("(text " + std::to_string(i) + ")", got[static_cast<std::size_t>(i)].text);
    EXPECT_EQ(loopback(sender.port()), got[static_cast<std::size_t>(i)].from);
  }

  sender.flush();  // nothing held any more
  EXPECT_TRUE(receiveAll(receiver).empty());
}

TEST(UdpBatchTest, ReceiveBatchTakesAtMostMaxAndKeepsTheRest) {
  std::string err;
  UdpSocket sender, receiver;
  ASSERT_TRUE(sender.open(0, err)) << err;
  ASSERT_TRUE(receiver.open(0, err)) << err;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(sender.send(loopback(receiver.port()), "(m " + std::to_string(i) + ")\n"));

  std::vector<Datagram> got;
  EXPECT_EQ(3u, receiver.receiveBatch(got, 3));
  std::string text;
  Address from;
  ASSERT_TRUE(receiver.receive(text, from));
  EXPECT_EQ("(m 3)", text);  // the terminating zero and the line end dropped
  EXPECT_EQ(1u, receiver.receiveBatch(got, 3));
  EXPECT_EQ(0u, receiver.receiveBatch(got, 3));
  ASSERT_EQ(4u, got.size());
  EXPECT_EQ("(m 0)", got[0].text);
  EXPECT_EQ("(m 2)", got[2].text);
  EXPECT_EQ("(m 4)", got[3].text);
}

TEST(UdpBatchTest, ClosingSendsWhatIsHeld) {
  std::string err;
  UdpSocket receiver;
  ASSERT_TRUE(receiver.open(0, err)) << err;
  {
    UdpSocket sender;
    ASSERT_TRUE(sender.open(0, err)) << err;
    sender.setHoldBack(true);
    sender.send(loopback(receiver.port()), "(last)");
  }
  const std::vector<Datagram> got = receiveAll(receiver);
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ("(last)", got[0].text);
}

}  // namespace
