#pragma once

#include <QByteArray>
#include <QImage>

// A virtual X server's screen, read back as the server shows it. Xlib stays behind this file: its
// macros (None, Bool, Status) would break the window's headers.
class XScreen {
public:
    explicit XScreen(const QByteArray& name);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    QImage Grab() const;

private:
    void* m_display = nullptr;
};
