#!/usr/bin/env python3
"""What a desktop user does to a program's window on $DISPLAY, through libX11 and the XTEST extension;
the window is the shown top-level window whose _NET_WM_PID is the given process id.

  desktop.py close PID       asks the window to close, as its close button does (WM_DELETE_WINDOW)
  desktop.py key PID NAME    focuses the window and presses and releases a key (an X keysym name: Escape)
  desktop.py shot PID FILE   writes what the window shows as a binary PPM image

Exits 1 when the process shows no window."""
import ctypes
import ctypes.util
import sys

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
Window = Atom = ctypes.c_ulong


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", Window),
        ("message_type", Atom),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class Event(ctypes.Union):
    # XEvent is as long as 24 longs, whichever kind it carries.
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


class Attributes(ctypes.Structure):
    # The members of XWindowAttributes up to map_state.
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p), ("root", Window),
        ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("pad", ctypes.c_long * 8),
    ]


CLIENT_MESSAGE, IS_VIEWABLE, CARDINAL, REVERT_TO_PARENT, Z_PIXMAP = 33, 2, 6, 2, 2
ALL_PLANES = 0xFFFFFFFFFFFFFFFF
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
                                   ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Attributes)]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


def pid_of(display, window, net_wm_pid):
    kind, size, count, left = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    if x11.XGetWindowProperty(display, window, net_wm_pid, 0, 1, False, CARDINAL, ctypes.byref(kind),
                              ctypes.byref(size), ctypes.byref(count), ctypes.byref(left), ctypes.byref(data)) != 0:
        return None
    try:
        return ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if count.value == 1 else None
    finally:
        if data:
            x11.XFree(data)


def shown_window(display, pid):
    root = x11.XDefaultRootWindow(display)
    net_wm_pid = x11.XInternAtom(display, b"_NET_WM_PID", False)
    parent, root_back = Window(), Window()
    children, count = ctypes.POINTER(Window)(), ctypes.c_uint()
    x11.XQueryTree(display, root, ctypes.byref(root_back), ctypes.byref(parent), ctypes.byref(children),
                   ctypes.byref(count))
    found = None
    for i in range(count.value):
        attributes = Attributes()
        if not x11.XGetWindowAttributes(display, children[i], ctypes.byref(attributes)):
            continue
        if attributes.map_state == IS_VIEWABLE and pid_of(display, children[i], net_wm_pid) == pid:
            found = (children[i], attributes.width, attributes.height)
            break
    if children:
        x11.XFree(children)
    return found


def close(display, window):
    event = Event()
    event.client.type = CLIENT_MESSAGE
    event.client.window = window
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    event.client.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, False, 0, ctypes.byref(event))


def key(display, window, name):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    if not code:
        sys.exit(f"no key {name}")
    x11.XSetInputFocus(display, window, REVERT_TO_PARENT, 0)
    x11.XSync(display, False)
    xtst.XTestFakeKeyEvent(display, code, True, 0)
    xtst.XTestFakeKeyEvent(display, code, False, 0)


class Image(ctypes.Structure):
    # The members of XImage up to bits_per_pixel.
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
    ]


def shot(display, window, width, height, path):
    address = x11.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
    if not address:
        sys.exit("the window could not be read")
    image = ctypes.cast(address, ctypes.POINTER(Image)).contents
    if image.bits_per_pixel != 32 or image.byte_order != 0:
        sys.exit("only 32-bit little-endian pixels are read")
    raw = ctypes.string_at(image.data, image.bytes_per_line * height)
    pixels = bytearray()
    for y in range(height):
        row = raw[y * image.bytes_per_line: y * image.bytes_per_line + 4 * width]
        # B, G, R, unused in each pixel
        line = bytearray(3 * width)
        line[0::3], line[1::3], line[2::3] = row[2::4], row[1::4], row[0::4]
        pixels += line
    x11.XDestroyImage(address)
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (width, height) + bytes(pixels))


def main():
    what, pid = sys.argv[1], int(sys.argv[2])
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    found = shown_window(display, pid)
    if found is None:
        x11.XCloseDisplay(display)
        sys.exit(1)
    window, width, height = found
    if what == "close":
        close(display, window)
    elif what == "key":
        key(display, window, sys.argv[3])
    elif what == "shot":
        shot(display, window, width, height, sys.argv[3])
    else:
        sys.exit(f"unknown action {what}")
    x11.XSync(display, False)
    x11.XCloseDisplay(display)


main()
