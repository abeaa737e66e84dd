// The session bus is connected on a helper thread where that forks nothing,
// and only for the platforms whose accessibility bridge would connect it.
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <optional>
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

// An environment variable set, or removed where there is no value, for the
// life of the object.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const std::optional<QByteArray>& value)
        : name_(name), was_set_(qEnvironmentVariableIsSet(name)), before_(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvironmentOverride()
    {
        if (was_set_)
            qputenv(name_, before_);
        else
            qunsetenv(name_);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    bool was_set_;
    QByteArray before_;
};

TEST(SessionBusHeadStart, ConnectsOnAHelperThread)
{
    const std::string name = "dollwick-test-bus-" + std::to_string(::getpid());
    FakeBus bus(name);
    ASSERT_TRUE(bus.listening()) << name;
    const EnvironmentOverride address("DBUS_SESSION_BUS_ADDRESS",
                                      QByteArray("unix:abstract=") + QByteArray::fromStdString(name));
    platform::SessionBusHeadStart head_start(QStringLiteral("xcb"));
    EXPECT_TRUE(bus.connection_comes_and_is_hung_up());
}

// A runtime folder with a short path, as a socket's address needs, that
// holds the user's bus socket or not.
class RuntimeFolder {
public:
    explicit RuntimeFolder(bool with_bus)
    {
        char name[] = "/tmp/dollwick-runtime-XXXXXX";
        if (!::mkdtemp(name))
            return;
        path_ = name;
        bus_ = path_ + "/bus";
        if (!with_bus)
            return;
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, bus_.c_str(), bus_.size());
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            path_.clear();
    }
    ~RuntimeFolder()
    {
        if (socket_ >= 0)
            ::close(socket_);
        ::unlink(bus_.c_str());
        ::rmdir(path_.c_str());
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string bus_;
    int socket_ = -1;
};

// libdbus forks to run dbus-launch only where nothing else tells it the bus.
TEST(SessionBusHeadStart, KnowsWhenFindingTheBusForks)
{
    struct Case {
        std::optional<QByteArray> address;
        enum { none, empty, with_bus } runtime_folder;
        bool forks;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", Case::none, false},
        {"unix:abstract=/tmp/dbus-x,guid=0", Case::empty, false},
        {"autolaunch:", Case::with_bus, true},
        {"unix:path=/nowhere;autolaunch:", Case::with_bus, true},
        {std::nullopt, Case::with_bus, false},
        {std::nullopt, Case::empty, true},
        {std::nullopt, Case::none, true},
        {"", Case::empty, true},
    };
    for (const Case& c : cases) {
        RuntimeFolder folder(c.runtime_folder == Case::with_bus);
        ASSERT_FALSE(folder.path().empty());
        const EnvironmentOverride address("DBUS_SESSION_BUS_ADDRESS", c.address);
        const EnvironmentOverride runtime(
            "XDG_RUNTIME_DIR",
            c.runtime_folder == Case::none ? std::nullopt : std::optional(QByteArray::fromStdString(folder.path())));
        EXPECT_EQ(platform::finding_the_session_bus_forks(), c.forks)
            << (c.address ? c.address->constData() : "no address") << ", runtime folder " << int(c.runtime_folder);
    }
}

}  // namespace
