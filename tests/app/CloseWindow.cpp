// Asks the window with the given title to close, as a window manager's close button does (WM_DELETE_WINDOW).
// Usage: close_window TITLE [SECONDS]: waits up to SECONDS (default 30) for the window to appear.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// The first window under root, depth first, whose name is the title.
Window Find(Display* display, Window root, const std::string& title)
{
    char* name = nullptr;
    // XFetchName returns 0 for a window without a name, and the search then goes on to its
    // children. The name is Xlib's memory, so it is compared first and freed before either way
    // out.
    if (XFetchName(display, root, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return root;
    }
    Window parent = 0, rootReturn = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    // No window has the id 0, so it doubles as "not found" and the loop ends at the first match.
    for (unsigned i = 0; i < count && !found; ++i)
        found = Find(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: close_window TITLE [SECONDS]\n");
        return 2;
    }
    const std::string title = argv[1];
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_window: no display\n");
        return 1;
    }
    Window window = 0;
    // The search runs before the clock is read, so a SECONDS of 0, which atoi also gives for text
    // that is no number, still looks at least once.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
         !(window = Find(display, DefaultRootWindow(display), title));) {
        if (std::chrono::steady_clock::now() > until) {
            std::fprintf(stderr, "close_window: no window named \"%s\" within %d s\n", title.c_str(), seconds);
            XCloseDisplay(display);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XEvent event;
    // Format 32 carries five longs and only two are set below; zeroing the event keeps the others
    // 0.
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty mask the event goes to the client that created the window, whatever events it
    // selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    // Exit code 0 means the request was sent, not that the window has closed.
    std::printf("close_window: asked \"%s\" to close\n", title.c_str());
    return 0;
}
