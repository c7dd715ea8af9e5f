#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A pointer of the tests' own on a wlroots compositor that has no input device.

wlroots' headless back end gives a compositor such as phoc no mouse and reads no libinput device
(so ydotool's uinput device never reaches it), and Debian 12 packages no client of wlroots'
virtual pointer (wlrctl), so this one speaks the Wayland wire protocol itself, standard library
only, over the compositor's socket ($XDG_RUNTIME_DIR/$WAYLAND_DISPLAY) and asks for a virtual
pointer (zwlr_virtual_pointer_manager_v1) on the first output. A click then reaches the game as
a real one would: through the compositor's seat, its pointer focus and wl_pointer's events.

Usage: virtualpointer.py, then one command a line on standard input:
  click X Y   moves to output pixel X,Y (0,0 the output's top left corner, whatever its scale)
              and clicks the left button there
  move X Y    moves there only
Each is answered "clicked X,Y" or "moved X,Y" on standard output once the compositor has
processed it (a wl_display.sync's callback came back). The first line printed gives the
output's size in pixels, which the pointer's absolute motion is measured against. Exits 3 where
the compositor offers this client no virtual pointer, naming what it offers.
"""
import os
import socket
import struct
import sys
import time

BTN_LEFT = 0x110
POINTER_RELEASED, POINTER_PRESSED = 0, 1
MODE_CURRENT = 0x1


class ProtocolError(Exception):
    pass


class Connection:
    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.received = b""
        self.next_id = 2  # 1 is wl_display
        self.handlers = {}

    def new_id(self, handler=None):
        object_id = self.next_id
        self.next_id += 1
        if handler:
            self.handlers[object_id] = handler
        return object_id

    def send(self, object_id, opcode, payload=b""):
        size = 8 + len(payload)
        self.socket.sendall(struct.pack("=II", object_id, size << 16 | opcode) + payload)

    def dispatch_one(self):
        while len(self.received) < 8:
            self.read_more()
        object_id, size_opcode = struct.unpack_from("=II", self.received)
        size, opcode = size_opcode >> 16, size_opcode & 0xFFFF
        while len(self.received) < size:
            self.read_more()
        payload, self.received = self.received[8:size], self.received[size:]
        handler = self.handlers.get(object_id)
        if handler:
            handler(opcode, payload)

    def read_more(self):
        data = self.socket.recv(65536)
        if not data:
            raise ProtocolError("the compositor closed the connection")
        self.received += data

    # A round trip: every request sent before it has been processed once its callback is done.
    def sync(self):
        done = []
        callback = self.new_id(lambda opcode, payload: done.append(opcode == 0))
        self.send(1, 0, struct.pack("=I", callback))
        while not done:
            self.dispatch_one()
        del self.handlers[callback]


def string_argument(text):
    encoded = text.encode() + b"\0"
    padding = -len(encoded) % 4
    return struct.pack("=I", len(encoded)) + encoded + b"\0" * padding


def read_string(payload, offset):
    (length,) = struct.unpack_from("=I", payload, offset)
    text = payload[offset + 4 : offset + 4 + length - 1].decode(errors="replace")
    return text, offset + 4 + length + (-length % 4)


def on_display(opcode, payload):
    if opcode == 0:  # error
        object_id, code = struct.unpack_from("=II", payload)
        message, _ = read_string(payload, 8)
        raise ProtocolError(f"protocol error {code} on object {object_id}: {message}")


def main():
    runtime = os.environ.get("XDG_RUNTIME_DIR")
    display = os.environ.get("WAYLAND_DISPLAY")
    if not runtime or not display:
        sys.exit("virtualpointer: XDG_RUNTIME_DIR and WAYLAND_DISPLAY must name the compositor's socket")
    path = display if display.startswith("/") else os.path.join(runtime, display)
    connection = Connection(path)
    connection.handlers[1] = on_display

    globals_seen = {}

    def on_global(opcode, payload):
        if opcode == 0:
            (name,) = struct.unpack_from("=I", payload)
            interface, offset = read_string(payload, 4)
            (version,) = struct.unpack_from("=I", payload, offset)
            globals_seen.setdefault(interface, (name, version))

    registry = connection.new_id(on_global)
    connection.send(1, 1, struct.pack("=I", registry))
    connection.sync()

    def bind(interface, version):
        name, offered = globals_seen[interface]
        version = min(version, offered)
        object_id = connection.new_id()
        connection.send(
            registry, 0, struct.pack("=I", name) + string_argument(interface) + struct.pack("=II", version, object_id)
        )
        return object_id, version

    manager_interface = "zwlr_virtual_pointer_manager_v1"
    missing = [name for name in ("wl_output", manager_interface) if name not in globals_seen]
    if missing:
        print(
            f"virtualpointer: the compositor offers this client no {', '.join(missing)}; it offers: "
            + ", ".join(sorted(globals_seen)),
            file=sys.stderr,
        )
        sys.exit(3)

    # A compositor that makes its seat with the first input device (phoc does) offers none yet: the
    # pointer is then put on its default seat, which it makes.
    seat = bind("wl_seat", 1)[0] if "wl_seat" in globals_seen else 0
    output, _ = bind("wl_output", 1)
    output_size = []

    def on_output(opcode, payload):
        if opcode == 1:  # mode
            flags, width, height, _ = struct.unpack_from("=Iiii", payload)
            if flags & MODE_CURRENT:
                output_size[:] = [width, height]

    connection.handlers[output] = on_output
    manager, manager_version = bind(manager_interface, 2)
    pointer = connection.new_id()
    if manager_version >= 2:
        # Its absolute motion then spans that output alone, in its own pixels.
        connection.send(manager, 2, struct.pack("=III", seat, output, pointer))
    else:
        # Across the whole layout, which is that one output on a compositor of one.
        connection.send(manager, 0, struct.pack("=II", seat, pointer))
    connection.sync()
    if not output_size:
        sys.exit("virtualpointer: the output told no current mode")
    width, height = output_size
    print(f"virtual pointer on an output of {width}x{height} pixels (manager version {manager_version})", flush=True)

    def now():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def move(x, y):
        connection.send(pointer, 1, struct.pack("=IIIII", now(), x, y, width, height))
        connection.send(pointer, 4)

    def button(state):
        connection.send(pointer, 2, struct.pack("=III", now(), BTN_LEFT, state))
        connection.send(pointer, 4)

    for line in sys.stdin:
        words = line.split()
        if len(words) != 3 or words[0] not in ("click", "move") or not all(w.isdigit() for w in words[1:]):
            sys.exit(f"virtualpointer: not a command: {line.strip()!r}")
        x, y = int(words[1]), int(words[2])
        if x >= width or y >= height:
            sys.exit(f"virtualpointer: {x},{y} is off the output of {width}x{height}")
        move(x, y)
        if words[0] == "click":
            connection.sync()
            button(POINTER_PRESSED)
            button(POINTER_RELEASED)
        connection.sync()
        print(f"{'clicked' if words[0] == 'click' else 'moved'} {x},{y}", flush=True)
    connection.send(pointer, 8)  # destroy
    connection.sync()


if __name__ == "__main__":
    try:
        main()
    except (ProtocolError, OSError) as error:
        sys.exit(f"virtualpointer: {error}")
