#pragma once

#include <QImage>
#include <QString>

#include <chrono>
#include <cstdint>

// A minimal VNC (RFB) client for end-to-end tests: it drives a program started
// with Qt's "vnc" platform plugin the way a person would, by pointer clicks and
// key presses, and reads its screen back. Loopback only; every call has a
// deadline. Unix only: elsewhere connect() fails and the tests skip.
class VncClient
{
public:
    VncClient() = default;
    ~VncClient();
    VncClient(const VncClient &) = delete;
    VncClient &operator=(const VncClient &) = delete;

    // Connects to 127.0.0.1:port, retrying until the deadline (the program may
    // still be starting), and completes the handshake.
    bool connect(uint16_t port, std::chrono::milliseconds timeout);
    bool isConnected() const { return m_fd >= 0; }
    QString error() const { return m_error; }

    int width() const { return m_width; }
    int height() const { return m_height; }

    // A left click at screen coordinates.
    bool click(int x, int y);
    // Presses and releases one X keysym (e.g. 0xff09 Tab, 0x20 space).
    bool key(uint32_t keysym);

    // The whole screen as it is now; a null image on failure.
    QImage grab(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    // A free loopback TCP port for the program's VNC server (best effort).
    static uint16_t freePort();

private:
    bool sendAll(const void *data, size_t size);
    bool recvAll(void *data, size_t size, std::chrono::steady_clock::time_point deadline);
    bool pointer(uint8_t buttons, int x, int y);
    bool fail(const QString &why);
    void closeSocket();

    int m_fd = -1;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    bool m_bigEndian = false;
    int m_redShift = 16, m_greenShift = 8, m_blueShift = 0;
    int m_redMax = 255, m_greenMax = 255, m_blueMax = 255;
    QString m_error;
};
