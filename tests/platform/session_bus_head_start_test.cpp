// The session bus is connected on a helper thread, and only for the
// platforms whose accessibility bridge would connect it.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include "toolkit/session_bus_head_start.h"

namespace {

TEST(SessionBusHeadStart, BeginsForThePlatformsThatBridgeOverTheBus)
{
    struct Case {
        const char* platform;
        bool bridges;
    };
    for (const Case& c : {Case{"", true}, Case{"xcb", true}, Case{"wayland", true}, Case{"wayland-egl", true},
                          Case{"wayland;xcb", true}, Case{"offscreen", false}, Case{"minimal", false},
                          Case{"vnc", false}, Case{"eglfs", false}})
        EXPECT_EQ(platform::bridges_over_the_session_bus(QString::fromLatin1(c.platform)), c.bridges) << c.platform;
}

// A listening socket that stands for the session bus: it only has to see a
// connection come, and hanging up fails that connection at once. Its name is
// abstract, in no folder, so that no long temporary folder can make it too
// long for a socket's address.
class FakeBus {
public:
    explicit FakeBus(const std::string& name) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name begins with a zero byte and is as long as the
        // address given says.
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        listening_ = socket_ >= 0 && name.size() < sizeof address.sun_path - 1
                     && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0
                     && ::listen(socket_, 1) == 0;
    }
    ~FakeBus() { ::close(socket_); }
    FakeBus(const FakeBus&) = delete;
    FakeBus& operator=(const FakeBus&) = delete;

    bool listening() const { return listening_; }
    bool connection_comes_and_is_hung_up() const
    {
        pollfd waiting{socket_, POLLIN, 0};
        if (::poll(&waiting, 1, 60'000) != 1)
            return false;
        const int connection = ::accept(socket_, nullptr, nullptr);
        if (connection < 0)
            return false;
        ::close(connection);
        return true;
    }

private:
    int socket_;
    bool listening_ = false;
};

TEST(SessionBusHeadStart, ConnectsOnAHelperThread)
{
    const std::string name = "dollwick-test-bus-" + std::to_string(::getpid());
    FakeBus bus(name);
    ASSERT_TRUE(bus.listening()) << name;
    const bool was_set = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:abstract=") + QByteArray::fromStdString(name));
    {
        platform::SessionBusHeadStart head_start(QStringLiteral("xcb"));
        EXPECT_TRUE(bus.connection_comes_and_is_hung_up());
    }
    if (was_set)
        qputenv("DBUS_SESSION_BUS_ADDRESS", before);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
