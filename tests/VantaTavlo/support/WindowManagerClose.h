#pragma once
// What a window manager does when a person clicks a window's close button or presses Alt+F4:
// it sends the window a WM_DELETE_WINDOW client message, from a connection of its own, when the
// window lists that protocol (otherwise it would kill the program). Only on an X server; a test
// that includes this links xcb.

#include <QtWidgets/QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace WindowManagerClose {

/// Asks the top-level window of `widget` to close, as a window manager does. False when there is
/// no X server, or the window does not take the request.
inline bool request(QWidget *widget)
{
    if (!widget)
        return false;
    const auto window = xcb_window_t(widget->window()->winId());
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(xcb_connect(nullptr, nullptr),
                                                                                    xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return false;
    const auto atom = [&connection](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection.get(), xcb_intern_atom(connection.get(), 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    xcb_get_property_reply_t *listed = xcb_get_property_reply(
        connection.get(), xcb_get_property(connection.get(), 0, window, protocols, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool takesIt = false;
    if (listed) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(listed));
        const int count = xcb_get_property_value_length(listed) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i)
            takesIt = takesIt || atoms[i] == deleteWindow;
        std::free(listed);
    }
    if (!takesIt)
        return false;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    // A reply to a later request: the server has sent the message before this connection goes.
    xcb_get_input_focus_reply_t *focus =
        xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr);
    const bool sent = focus != nullptr;
    std::free(focus);
    return sent;
}

} // namespace WindowManagerClose
