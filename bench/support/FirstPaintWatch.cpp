/*
 * Speaks the DAMAGE extension directly through xcb's request interface. The constructor negotiates
 * the version and asks for creation events on the root window; isFirstPaint then attaches a damage
 * object to each new top-level window and recognises the reports these send. Both public methods
 * drain the same event queue through it, so windows are registered even while earlier paints are
 * being dropped.
 */
#include "support/FirstPaintWatch.hpp"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <poll.h>
#include <sys/uio.h>

#include <cstdlib>
#include <stdexcept>

namespace cadenzio::bench {
namespace {

// The DAMAGE requests this watch sends, as the protocol lays them out.
xcb_extension_t damageExtension = {"DAMAGE", 0};
constexpr std::uint8_t kDamageQueryVersion = 0;
constexpr std::uint8_t kDamageCreate = 1;
constexpr std::uint8_t kDamageReportNonEmpty = 3;
constexpr std::uint8_t kDamageNotify = 0;

// Field order and sizes are the wire format, 12 bytes without padding. xcb fills in the major
// opcode and the length when it sends.
struct DamageQueryVersion {
    std::uint8_t majorOpcode = 0;
    std::uint8_t minorOpcode = kDamageQueryVersion;
    std::uint16_t length = 0;
    std::uint32_t clientMajor = 1;
    std::uint32_t clientMinor = 1;
};

struct DamageCreate {
    std::uint8_t majorOpcode = 0;
    std::uint8_t minorOpcode = kDamageCreate;
    std::uint16_t length = 0;
    std::uint32_t damage = 0;
    std::uint32_t drawable = 0;
    // At this level the server reports when the damage goes from empty to non-empty. Nothing here
    // ever subtracts damage, so a window reports once.
    std::uint8_t level = kDamageReportNonEmpty;
    // Rounds the request up to 16 bytes, since X requests are counted in units of four.
    std::uint8_t pad[3] = {};
};

template <class Request>
unsigned int send(xcb_connection_t* connection, Request& request, bool hasReply) {
    // xcb uses the two entries before the request's own.
    iovec parts[4] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t protocol{};
    protocol.count = 2;
    protocol.ext = &damageExtension;
    protocol.opcode = request.minorOpcode;
    // Tells xcb whether to expect a reply; the sequence number returned below is what
    // xcb_wait_for_reply needs to find it.
    protocol.isvoid = hasReply ? 0 : 1;
    return xcb_send_request(connection, 0, parts + 2, &protocol);
}

} // namespace

FirstPaintWatch::FirstPaintWatch(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot open the display " + display);
    // The connection owns this reply, so it must not be freed.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &damageExtension);
    if (!damage || !damage->present) throw std::runtime_error("the display has no DAMAGE extension");
    // The server assigns event codes at run time, so the code to compare with is its base plus the
    // event's offset.
    damageEvent_ = damage->first_event + kDamageNotify;
    DamageQueryVersion version;
    // The version has to be negotiated before other DAMAGE requests; the reply's content is not
    // used.
    std::free(xcb_wait_for_reply(connection_, send(connection_, version, true), nullptr));

    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server knows of the watch before any program starts.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

FirstPaintWatch::~FirstPaintWatch() { xcb_disconnect(connection_); }

void FirstPaintWatch::watchWindow(std::uint32_t window) {
    DamageCreate create;
    create.damage = xcb_generate_id(connection_);
    create.drawable = window;
    send(connection_, create, false);
    // Without the flush the request could sit in xcb's buffer while the window is already being
    // drawn.
    xcb_flush(connection_);
}

bool FirstPaintWatch::isFirstPaint(const void* raw) {
    const auto* event = static_cast<const xcb_generic_event_t*>(raw);
    // The top bit marks events sent by another client and is masked off to leave the type.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto* created = static_cast<const xcb_create_notify_event_t*>(raw);
        if (created->parent == root_) watchWindow(created->window);
        return false;
    }
    return type == damageEvent_;
}

void FirstPaintWatch::forgetEarlierPaints() {
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The result is dropped, but the call still matters: it puts windows created in the
        // meantime under watch.
        isFirstPaint(event);
        std::free(event);
    }
}

std::optional<std::chrono::steady_clock::time_point> FirstPaintWatch::awaitFirstPaint(std::chrono::milliseconds limit) {
    // A fixed end time keeps unrelated events from extending the wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The queue is emptied before polling, because xcb may already have read events from the
        // socket; poll would then see nothing and sleep on.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const bool painted = isFirstPaint(event);
            std::free(event);
            if (painted) return std::chrono::steady_clock::now();
        }
        // A broken connection yields no more events, so waiting on would be pointless.
        if (xcb_connection_has_error(connection_)) return std::nullopt;
        // Rounds down, so less than a millisecond left counts as time run out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

} // namespace cadenzio::bench
