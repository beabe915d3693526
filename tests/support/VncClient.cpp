/*
 * Speaks the client side of the RFB protocol over a loopback TCP socket using POSIX calls.
 * connect() opens the socket, retrying until a deadline, then runs the version and security
 * handshake. It reads the screen size and pixel format from ServerInit and asks the server for
 * that same format in raw encoding. click(), key() and grab() then use the open socket. All
 * traffic goes through sendAll() and recvAll(), and every failure goes through fail(), which
 * stores the reason and closes the socket, so click(), key() and grab() return at once afterwards.
 * Without Q_OS_UNIX, connect() records an error and the other I/O methods return false, 0 or a
 * null image.
 */
#include "VncClient.h"

#include <QtGlobal>

#include <string>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

using clock_type = std::chrono::steady_clock;

// Reads a 16-bit big-endian value: the bytes 0x01 0x02 give 258.
uint16_t be16(const unsigned char *p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Reads a 32-bit big-endian value; RFB sends every multi-byte integer in this order.
uint32_t be32(const unsigned char *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

VncClient::~VncClient()
{
    closeSocket();
}

// Returns false so callers can end with return fail(...). Because the socket is closed, no call
// goes on after an error, and a new connect() is needed.
bool VncClient::fail(const QString &why)
{
    m_error = why;
    closeSocket();
    return false;
}

#ifdef Q_OS_UNIX

void VncClient::closeSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// Binding to port 0 lets the kernel pick an unused loopback port, which getsockname() reads back.
// The socket is closed before returning, so the port is only likely to be free when the program
// binds it. A result of 0 means no port was found.
uint16_t VncClient::freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool VncClient::sendAll(const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a send to a peer that has gone away return an error instead of
        // raising SIGPIPE, which would end the test process.
        const ssize_t n = ::send(m_fd, p, size, MSG_NOSIGNAL);
        // An interrupted send is retried. Any other zero or negative result is a failure. A
        // partial send advances p, so the loop writes the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(QStringLiteral("send failed"));
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool VncClient::recvAll(void *data, size_t size, clock_type::time_point deadline)
{
    char *p = static_cast<char *>(data);
    while (size > 0) {
        // The time left is recomputed on every pass, so interrupts, empty polls and partial reads
        // all share one deadline. At zero or below, the read fails.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
        if (left.count() <= 0)
            return fail(QStringLiteral("timed out reading from the VNC server"));
        pollfd pfd{m_fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A poll that times out or fails loops back to the deadline check instead of failing here.
        if (ready <= 0)
            continue;
        const ssize_t n = ::recv(m_fd, p, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // A recv result of 0 means the server shut the connection down.
        if (n <= 0)
            return fail(QStringLiteral("the VNC server closed the connection"));
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool VncClient::connect(uint16_t port, std::chrono::milliseconds timeout)
{
    // Drops any earlier connection first. One deadline bounds both the connection attempts and the
    // whole handshake.
    closeSocket();
    const auto deadline = clock_type::now() + timeout;
    for (;;) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0)
            return fail(QStringLiteral("no socket"));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0)
            break;
        // A refused connect leaves the socket unusable, so each attempt closes it and makes a new
        // one, 50 ms apart.
        closeSocket();
        if (clock_type::now() >= deadline)
            return fail(QStringLiteral("no VNC server on port %1").arg(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    // The server opens with a 12-byte version string of the form "RFB 003.xxx\n"; only its first
    // eight bytes must match.
    unsigned char version[12];
    if (!recvAll(version, sizeof version, deadline))
        return false;
    if (std::memcmp(version, "RFB 003.", 8) != 0)
        return fail(QStringLiteral("not an RFB server"));
    // A 3.3 server is answered with 3.3 and gets the older security exchange below. Any other 3.x
    // version is answered with 3.8.
    const bool v33 = std::memcmp(version, "RFB 003.003", 11) == 0;
    const char *reply = v33 ? "RFB 003.003\n" : "RFB 003.008\n";
    if (!sendAll(reply, 12))
        return false;
    if (v33) {
        // In 3.3 the server chooses the security type and sends it as 32 bits; only 1, no
        // authentication, is accepted.
        unsigned char type[4];
        if (!recvAll(type, 4, deadline))
            return false;
        if (be32(type) != 1)
            return fail(QStringLiteral("the VNC server asks for authentication"));
    } else {
        // In 3.8 the server sends a count and then one byte per offered type. The list is read
        // only to drain it, and type 1 is sent back. The server then answers with a 32-bit result,
        // where 0 means success.
        unsigned char count = 0;
        if (!recvAll(&count, 1, deadline) || count == 0)
            return fail(QStringLiteral("no security type offered"));
        unsigned char types[256];
        if (!recvAll(types, count, deadline))
            return false;
        const unsigned char none = 1;
        if (!sendAll(&none, 1))
            return false;
        unsigned char result[4];
        if (!recvAll(result, 4, deadline) || be32(result) != 0)
            return fail(QStringLiteral("security handshake failed"));
    }
    // A shared flag of 1 asks the server to leave other clients connected.
    const unsigned char shared = 1;
    if (!sendAll(&shared, 1))
        return false;
    // ServerInit holds width and height (2 bytes each), a 16-byte pixel format and a 32-bit name
    // length, 24 bytes in all.
    unsigned char init[24];
    if (!recvAll(init, sizeof init, deadline))
        return false;
    m_width = be16(init);
    m_height = be16(init + 2);
    // The pixel format holds bits per pixel, depth, a big-endian flag, a true-colour flag, three
    // 16-bit maxima, three shifts and padding.
    const unsigned char *pf = init + 4;
    m_bitsPerPixel = pf[0];
    m_bigEndian = pf[2] != 0;
    m_redMax = be16(pf + 4);
    m_greenMax = be16(pf + 6);
    m_blueMax = be16(pf + 8);
    m_redShift = pf[10];
    m_greenShift = pf[11];
    m_blueShift = pf[12];
    const uint32_t nameLength = be32(init + 20);
    // The desktop name is read and thrown away, so that the next message starts at the right byte.
    std::string name(nameLength, '\0');
    if (nameLength > 0 && !recvAll(name.data(), nameLength, deadline))
        return false;
    // grab() reads four bytes per pixel and divides by each maximum, hence both checks.
    if (m_bitsPerPixel != 32 || m_redMax == 0 || m_greenMax == 0 || m_blueMax == 0)
        return fail(QStringLiteral("unsupported pixel format (%1 bits)").arg(m_bitsPerPixel));
    // The server's own pixel format, said back, and raw pixels: a server sends
    // no pixels before it knows both.
    unsigned char format[20] = {0, 0, 0, 0};
    // SetPixelFormat is type 0 and three padding bytes, followed by the 16 pixel-format bytes
    // copied from ServerInit.
    std::memcpy(format + 4, pf, 16);
    // SetEncodings is type 0x02 and one padding byte, then a 16-bit count of 1, then encoding 0
    // (Raw) as 32 bits.
    const unsigned char encodings[8] = {2, 0, 0, 1, 0, 0, 0, 0};
    return sendAll(format, sizeof format) && sendAll(encodings, sizeof encodings);
}

bool VncClient::pointer(uint8_t buttons, int x, int y)
{
    // PointerEvent is type 5, a button mask, and then x and y as 16-bit big-endian values; only
    // the low 16 bits of each coordinate are sent. pointer() does not check m_fd itself.
    unsigned char msg[6] = {5,
                            buttons,
                            static_cast<unsigned char>(x >> 8),
                            static_cast<unsigned char>(x),
                            static_cast<unsigned char>(y >> 8),
                            static_cast<unsigned char>(y)};
    return sendAll(msg, sizeof msg);
}

bool VncClient::click(int x, int y)
{
    if (m_fd < 0)
        return false;
    // Move, press, release, with small pauses so the program sees three events.
    const bool ok = pointer(0, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const bool down = ok && pointer(1, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return down && pointer(0, x, y);
}

bool VncClient::key(uint32_t keysym)
{
    if (m_fd < 0)
        return false;
    // KeyEvent is type 4, a down flag (1 for a press), two padding bytes and the keysym as 32-bit
    // big-endian.
    unsigned char msg[8] = {4,
                            1,
                            0,
                            0,
                            static_cast<unsigned char>(keysym >> 24),
                            static_cast<unsigned char>(keysym >> 16),
                            static_cast<unsigned char>(keysym >> 8),
                            static_cast<unsigned char>(keysym)};
    if (!sendAll(msg, sizeof msg))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The same message with the down flag at 0 is the release.
    msg[1] = 0;
    return sendAll(msg, sizeof msg);
}

QImage VncClient::grab(std::chrono::milliseconds timeout)
{
    if (m_fd < 0)
        return {};
    const auto deadline = clock_type::now() + timeout;
    // FramebufferUpdateRequest is type 3 with incremental 0 (a full update), x and y at 0, and the
    // whole screen's width and height.
    unsigned char request[10] = {3,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 static_cast<unsigned char>(m_width >> 8),
                                 static_cast<unsigned char>(m_width),
                                 static_cast<unsigned char>(m_height >> 8),
                                 static_cast<unsigned char>(m_height)};
    if (!sendAll(request, sizeof request))
        return {};
    QImage image(m_width, m_height, QImage::Format_RGB32);
    // Wherever no rectangle of the update lands, the image stays black.
    image.fill(Qt::black);
    for (;;) {
        unsigned char type = 0;
        if (!recvAll(&type, 1, deadline))
            return {};
        // A bell has no body. Server cut text carries three padding bytes and a 32-bit length, and
        // its text is read and dropped so the stream stays aligned.
        if (type == 2) // bell
            continue;
        if (type == 3) { // server cut text
            unsigned char head[7];
            if (!recvAll(head, sizeof head, deadline))
                return {};
            std::string text(be32(head + 3), '\0');
            if (!text.empty() && !recvAll(text.data(), text.size(), deadline))
                return {};
            continue;
        }
        // Any message other than a FramebufferUpdate (type 0) ends the grab with an error.
        if (type != 0) {
            fail(QStringLiteral("unexpected server message %1").arg(type));
            return {};
        }
        unsigned char head[3];
        // After the type come one padding byte and a 16-bit rectangle count.
        if (!recvAll(head, sizeof head, deadline))
            return {};
        const int rects = be16(head + 1);
        for (int r = 0; r < rects; ++r) {
            unsigned char rh[12];
            if (!recvAll(rh, sizeof rh, deadline))
                return {};
            // Each rectangle header holds x, y, width, height and a signed 32-bit encoding. Only
            // Raw (0) was requested, and only Raw is decoded.
            const int x = be16(rh), y = be16(rh + 2), w = be16(rh + 4), h = be16(rh + 6);
            const int32_t encoding = static_cast<int32_t>(be32(rh + 8));
            if (encoding != 0) {
                fail(QStringLiteral("unexpected encoding %1").arg(encoding));
                return {};
            }
            // Raw data is w*h pixels of four bytes each, row by row. An empty rectangle reads
            // nothing.
            std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
            if (!pixels.empty() && !recvAll(pixels.data(), pixels.size(), deadline))
                return {};
            for (int row = 0; row < h; ++row) {
                for (int col = 0; col < w; ++col) {
                    const unsigned char *p = &pixels[(static_cast<size_t>(row) * w + col) * 4];
                    // The four bytes form one value in the server's byte order, and m_bigEndian
                    // chooses how they are put together.
                    const uint32_t v = m_bigEndian ? be32(p)
                                                   : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) |
                                                         (uint32_t(p[1]) << 8) | uint32_t(p[0]);
                    // Each channel is shifted down, masked by its maximum and scaled to 0..255.
                    // With a maximum of 31, the value 16 gives 16*255/31 = 131; with 255 the value
                    // is unchanged.
                    const int red = int((v >> m_redShift) & m_redMax) * 255 / m_redMax;
                    const int green = int((v >> m_greenShift) & m_greenMax) * 255 / m_greenMax;
                    const int blue = int((v >> m_blueShift) & m_blueMax) * 255 / m_blueMax;
                    // Pixels past the screen edge are dropped.
                    if (x + col < m_width && y + row < m_height)
                        image.setPixel(x + col, y + row, qRgb(red, green, blue));
                }
            }
        }
        // Only the first FramebufferUpdate is decoded, and it is returned as the current screen.
        return image;
    }
}

#else

// Outside Unix, connect() records why it fails, and the other methods report failure or do
// nothing.
void VncClient::closeSocket()
{
    m_fd = -1;
}

uint16_t VncClient::freePort()
{
    return 0;
}

bool VncClient::sendAll(const void *, size_t)
{
    return false;
}

bool VncClient::recvAll(void *, size_t, clock_type::time_point)
{
    return false;
}

bool VncClient::connect(uint16_t, std::chrono::milliseconds)
{
    return fail(QStringLiteral("the VNC test client needs a Unix system"));
}

bool VncClient::pointer(uint8_t, int, int)
{
    return false;
}

bool VncClient::click(int, int)
{
    return false;
}

bool VncClient::key(uint32_t)
{
    return false;
}

QImage VncClient::grab(std::chrono::milliseconds)
{
    return {};
}

#endif
