#!/usr/bin/python3
"""The private desktop the probes run on, as an ordinary user: its X server
keeps what a client left on it (the AT-SPI bus's address on the root window,
which a screen reader and Qt read from there) and admits every client, also
one that connects just as another leaves.

Usage: desktop_session_test.py
"""

import ctypes
import os
import socket
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session as session  # noqa: E402


def check(condition, message):
    if not condition:
        session.fail(message)


def connection_setup(display):
    """Connects to `display` (":N") as an X client's first step does and
    returns the server's answer: "admitted", "refused" or what went wrong."""
    client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    client.settimeout(10)
    try:
        client.connect("\0/tmp/.X11-unix/X" + display[1:])
        # Little-endian, version 11.0, no authorisation.
        client.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))
        answer = b""
        while len(answer) < 8:
            chunk = client.recv(8 - len(answer))
            if not chunk:
                return "closed during the setup"
            answer += chunk
        return "admitted" if answer[0] == 1 else "refused"
    except OSError as error:
        return str(error)
    finally:
        client.close()


class Xlib:
    """Just enough of libX11 to read a string property of the root window."""

    def __init__(self):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.lib.XFree.argtypes = [ctypes.c_void_p]

    def root_property(self, display, name):
        """The property's bytes, or None when the root window has none."""
        connection = self.lib.XOpenDisplay(display.encode())
        check(connection, f"libX11 could not connect to {display}")
        try:
            atom = self.lib.XInternAtom(connection, name.encode(), 1)
            if not atom:
                return None
            kind, size, items, left = (ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(),
                                       ctypes.c_ulong())
            value = ctypes.c_void_p()
            self.lib.XGetWindowProperty(connection, self.lib.XDefaultRootWindow(connection), atom,
                                        0, 4096, 0, 0, ctypes.byref(kind), ctypes.byref(size),
                                        ctypes.byref(items), ctypes.byref(left),
                                        ctypes.byref(value))
            if not value.value:
                return None
            data = ctypes.string_at(value.value, items.value)
            self.lib.XFree(value)
            return data
        finally:
            self.lib.XCloseDisplay(connection)


def probe():
    xlib = Xlib()
    with session.DesktopSession() as desktop:
        display = desktop.env["DISPLAY"]
        reply = desktop.gdbus("call", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                              "--method", "org.a11y.Bus.GetAddress")
        address = reply.split("'")[1]
        # Each look is a client that comes and goes, as a screen reader's is.
        for look in range(3):
            found = xlib.root_property(display, "AT_SPI_BUS")
            check(found == address.encode(),
                  f"look {look}: the root window's AT_SPI_BUS is {found!r}, the bus is {address}")

        answers = {}
        lock = threading.Lock()
        until = time.monotonic() + 3

        def connect_and_leave():
            while time.monotonic() < until:
                answer = connection_setup(display)
                with lock:
                    answers[answer] = answers.get(answer, 0) + 1

        clients = [threading.Thread(target=connect_and_leave) for _ in range(3)]
        for client in clients:
            client.start()
        for client in clients:
            client.join()
        check(list(answers) == ["admitted"], f"clients that came as others left: {answers}")


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--probe":
        probe()
        return 0
    session.skip_unless_installed()
    return session.run_as_ordinary_user([sys.executable, os.path.abspath(__file__), "--probe"])


if __name__ == "__main__":
    sys.exit(main())
