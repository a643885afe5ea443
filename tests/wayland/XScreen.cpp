/*
 * Holds one connection to an X server and copies its root window into a QImage; Grab uses the
 * connection unchecked, so IsOpen must be true first.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

XScreen::XScreen(const QByteArray& name) : m_display(XOpenDisplay(name.constData())) {}

XScreen::~XScreen() {
    if (m_display) XCloseDisplay(static_cast<Display*>(m_display));
}

QImage XScreen::Grab() const {
    auto* display = static_cast<Display*>(m_display);
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    // A failed read gives a null image.
    if (!image) return {};
    QImage screen(attributes.width, attributes.height, QImage::Format_RGB32);
    // The mask makes alpha opaque: a pixel of 0x123456 is stored as 0xFF123456.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            screen.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xFF000000u);
    XDestroyImage(image);
    return screen;
}
