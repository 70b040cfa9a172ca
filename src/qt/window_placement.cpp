// Centring the window with its frame: on X11 the frame's size is asked of the window manager before the map.
#include "qt/window_placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <thread>

namespace zarvelle::qt {

namespace {

// Long enough for a busy window manager to answer; short enough that a silent one costs no visible delay.
constexpr auto answerTimeout = std::chrono::milliseconds(200);
constexpr auto pollInterval = std::chrono::microseconds(500);

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

using PropertyCookie = xcb_get_property_cookie_t;

PropertyCookie askProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                           uint32_t longs)
{
    return xcb_get_property(c, 0, window, property, type, 0, longs);
}

// The 32-bit items of a property, empty when it is missing or of another type.
template <typename Item>
std::span<const Item> itemsOf(const Reply<xcb_get_property_reply_t>& reply)
{
    if (!reply || reply->format != 32)
        return {};
    return {static_cast<const Item*>(xcb_get_property_value(reply.get())),
            static_cast<size_t>(xcb_get_property_value_length(reply.get())) / sizeof(Item)};
}

Reply<xcb_get_property_reply_t> answer(xcb_connection_t* c, PropertyCookie cookie)
{
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, cookie, nullptr));
}

// The frame that the X11 window manager will put around `window`, asked of it before the window is mapped.
// Nothing, at once, without X11 or an EWMH manager; nothing either if the manager does not answer in time.
std::optional<QMargins> frameExtentsBeforeMapping(QWidget& window)
{
    // Offscreen, Wayland and the rest have no X connection, and nothing to ask.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;

    // The request names the window, so it must exist; show() would create it anyway.
    const auto id = static_cast<xcb_window_t>(window.winId());
    constexpr std::array<const char*, 4> names{"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                               "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    std::array<xcb_intern_atom_cookie_t, names.size()> atomCookies{};
    for (size_t i = 0; i < names.size(); ++i)
        atomCookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    std::array<xcb_atom_t, names.size()> atoms{};
    for (size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, atomCookies[i], nullptr));
        if (reply)
            atoms[i] = reply->atom;
    }
    const auto [checkAtom, supportedAtom, requestAtom, extentsAtom] = atoms;
    if (!geometry || !checkAtom || !supportedAtom || !requestAtom || !extentsAtom)
        return std::nullopt;
    const xcb_window_t root = geometry->root;

    // A running EWMH manager names a window of its own that names itself; a dead one leaves a stale name.
    const PropertyCookie checkCookie = askProperty(c, root, checkAtom, XCB_ATOM_WINDOW, 1);
    const PropertyCookie supportedCookie = askProperty(c, root, supportedAtom, XCB_ATOM_ATOM, 4096);
    const auto check = answer(c, checkCookie);
    const auto supported = answer(c, supportedCookie);
    const auto checkWindow = itemsOf<xcb_window_t>(check);
    if (checkWindow.empty())
        return std::nullopt;
    const auto selfCheck = answer(c, askProperty(c, checkWindow[0], checkAtom, XCB_ATOM_WINDOW, 1));
    const auto named = itemsOf<xcb_window_t>(selfCheck);
    if (named.empty() || named[0] != checkWindow[0])
        return std::nullopt;
    const auto atomsSupported = itemsOf<xcb_atom_t>(supported);
    if (std::find(atomsSupported.begin(), atomsSupported.end(), requestAtom) == atomsSupported.end())
        return std::nullopt;

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = requestAtom;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);

    // Read back rather than waited for as an event: Qt's own reader owns the connection's events.
    const auto deadline = std::chrono::steady_clock::now() + answerTimeout;
    for (;;) {
        const auto extents = answer(c, askProperty(c, id, extentsAtom, XCB_ATOM_CARDINAL, 4));
        if (const auto e = itemsOf<uint32_t>(extents); e.size() == 4) {
            // Device pixels on the wire, device-independent ones in the widget's geometry.
            const qreal ratio = window.devicePixelRatioF();
            auto scaled = [ratio](uint32_t v) { return qRound(static_cast<qreal>(v) / ratio); };
            return QMargins(scaled(e[0]), scaled(e[2]), scaled(e[1]), scaled(e[3]));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(pollInterval);
    }
}

} // namespace

void placeCentred(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize client = window.size();
    QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client, area);
    // Where it opens with no manager; also the geometry a manager reckons the frame for.
    window.setGeometry(placed);
    const std::optional<QMargins> frame = frameExtentsBeforeMapping(window);
    if (!frame)
        return;
    const QRect framed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client.grownBy(*frame), area);
    // setGeometry() places the client itself (static gravity), so the manager maps it there and moves nothing.
    placed.moveTopLeft(framed.topLeft() + QPoint(frame->left(), frame->top()));
    window.setGeometry(placed);
}

} // namespace zarvelle::qt
