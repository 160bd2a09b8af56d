#!/usr/bin/python3
"""The reader's voice never cuts off a screen reader's. On a private desktop
with its own sound server, a screen reader's speech service (speech-dispatcher,
configured and started here) begins a long message; while it speaks, Read is
pressed through AT-SPI. Both voices sound at once on the sound server, and the
screen reader's message is spoken to its end, not cancelled.

Usage: screen_reader_speech_test.py TARNWELL
"""

import os
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session as session  # noqa: E402

# About ten seconds of speech.
MESSAGE = ("This is the screen reader, saying something long enough for the book to "
           "begin while it is still talking. It goes on a little longer, so that both "
           "voices are heard together, and it means to finish what it has to say.")

# A book of short sentences, so that Stop takes effect soon.
BOOK = "".join(f"The ferry crossed the river for the {n} time.\r\n" for n in range(1, 40))
BOOK += "And they walked him home at last.\r\n"


def check(condition, message):
    if not condition:
        session.fail(message)


def playing_programs(desktop):
    """The application name of each stream playing on the sound server."""
    listing = subprocess.run(["pactl", "list", "sink-inputs"], env=desktop.env,
                             capture_output=True, text=True).stdout
    return [line.split("=", 1)[1].strip().strip('"') for line in listing.splitlines()
            if line.strip().startswith("application.name = ")]


def probe(program, work):
    import speechd

    book_folder = os.path.join(work, "book")
    os.mkdir(book_folder)
    with open(os.path.join(book_folder, "The Voyage of Jasper Tarnwell.rtf"), "w") as book:
        book.write(BOOK)
    with session.DesktopSession() as desktop:
        desktop.start_sound_server(work)
        socket = desktop.start_speech_dispatcher(work)
        reader = desktop.start([program], cwd=book_folder,
                               extra_env={"XDG_CONFIG_HOME": os.path.join(work, "config")})
        import pyatspi

        application = session.find_application(pyatspi, "tarnwell", reader)
        buttons = {a.name: a for a in session.descendants(application)
                   if a.getRoleName() == "push button"}

        events = []
        changed = threading.Condition()

        def record(event, **_):
            with changed:
                events.append(event)
                changed.notify_all()

        screen_reader = speechd.SSIPClient("screen-reader", address=f"unix_socket:{socket}",
                                           autospawn=False)
        try:
            screen_reader.speak(MESSAGE, callback=record, event_types=(
                speechd.CallbackType.BEGIN, speechd.CallbackType.END,
                speechd.CallbackType.CANCEL))
            with changed:
                check(changed.wait_for(lambda: events, 30), "the screen reader never began")
            session.press(pyatspi, buttons["Read"])

            # The book's voice joins the screen reader's on the sound server.
            session.wait_for(lambda: "Tarnwell" in playing_programs(desktop), 30,
                             "the reader's voice")
            with changed:
                check(events == [speechd.CallbackType.BEGIN],
                      f"the screen reader's message was over as the book began: {events}")
            check(len(playing_programs(desktop)) == 2, f"{playing_programs(desktop)}")

            with changed:
                check(changed.wait_for(lambda: len(events) > 1, 60), "the message never ended")
            check(events == [speechd.CallbackType.BEGIN, speechd.CallbackType.END],
                  f"the screen reader's message was cut off: {events}")
        finally:
            screen_reader.close()

        session.press(pyatspi, buttons["Stop"])
        session.press(pyatspi, buttons["Close"])
        check(reader.wait(timeout=60) == 0, f"exit code {reader.returncode}")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--probe":
        probe(os.path.abspath(sys.argv[2]), os.environ["TARNWELL_TEST_WORK"])
        return 0
    session.skip_unless_installed(
        programs=[("pulseaudio", "pulseaudio"), ("pactl", "pulseaudio-utils"),
                  ("speech-dispatcher", "speech-dispatcher")],
        modules=[("speechd", "python3-speechd")])
    if not os.path.exists(os.path.join(session.SPEECH_DISPATCHER_MODULES, "sd_espeak-ng")):
        print("skipped: install speech-dispatcher-espeak-ng")
        return 77
    program = os.path.abspath(sys.argv[1])
    work = session.make_shared_folder("tarnwell-speech-")
    try:
        env = dict(os.environ, TARNWELL_TEST_WORK=work, TARNWELL_TEST_HOME=work)
        return session.run_as_ordinary_user(
            [sys.executable, os.path.abspath(__file__), "--probe", program], env)
    finally:
        session.remove_tree(work)


if __name__ == "__main__":
    sys.exit(main())
