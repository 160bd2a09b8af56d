#!/usr/bin/python3
"""What a screen reader finds in the reader's window, asked through AT-SPI on a
private desktop: the names, roles and descriptions of every control, the text
view's text, caret and selection, and the actions it can press; and the
caption and text view of a book the listener opens.

Usage: accessibility_test.py TARNWELL BOOK_FOLDER
Starts TARNWELL from BOOK_FOLDER as an ordinary user; the settings go to a
temporary config home unless the program's folder is writable.
"""

import configparser
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session as session  # noqa: E402

CAPTION = " Lectorin for Amos Pellinger's \"The Voyage of Jasper Tarnwell\""

# (role, name, words its description must hold)
CONTROLS = [
    ("text", "Book text", "caret"),
    ("push button", "Read", "aloud"),
    ("push button", "Stop", "Stops"),
    ("push button", "Set Bookmark", "Saves"),
    ("push button", "Go To Bookmark", "saved place"),
    ("push button", "Font Size +", "larger"),
    ("push button", "Close", "Closes"),
    ("panel", "Links", "You must be online for these links to work"),
    ("link", "Amos Pellinger", "https://tarnwell.example.org/amos-pellinger"),
    ("link", "\"Millbrook Heron\" Lectorin", "https://tarnwell.example.org/readers/heron-harrow"),
    ("link", "\"Nell Harrow\" Lectorin", "https://tarnwell.example.org/readers/heron-harrow"),
    ("link", "\"Quill Banbury\" Lectorin", "https://tarnwell.example.org/readers/quill-banbury"),
    ("link", "Download my novels", "https://tarnwell.example.org/novels"),
    ("link", "Check out my other software", "https://tarnwell.example.org/software"),
    ("link", "Send me e-mail", "reader@tarnwell.example.org"),
]


def check(condition, message):
    if not condition:
        session.fail(message)


def fake_browser(folder):
    """An xdg-open that writes down what it was asked to open, so that a link's
    press can be seen without starting a browser."""
    record = os.path.join(folder, "opened.txt")
    script = os.path.join(folder, "xdg-open")
    with open(script, "w") as out:
        out.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{record}'\n")
    os.chmod(script, stat.S_IRWXU)
    return record


def probe(program, book_folder, work):
    config_home = os.path.join(work, "config")
    opened = fake_browser(work)
    with session.DesktopSession() as desktop:
        reader = desktop.start([program], cwd=book_folder, extra_env={
            "XDG_CONFIG_HOME": config_home,
            "PATH": work + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")})
        import pyatspi

        application = session.find_application(pyatspi, "tarnwell", reader)
        windows = [application.getChildAtIndex(i) for i in range(application.childCount)]
        check([(w.getRoleName(), w.name) for w in windows] == [("frame", CAPTION)],
              f"one frame with the caption and no box expected, found "
              f"{[(w.getRoleName(), w.name) for w in windows]}")

        found = {}
        for accessible in session.descendants(windows[0]):
            found.setdefault((accessible.getRoleName(), accessible.name), accessible)
        for role, name, described in CONTROLS:
            accessible = found.get((role, name))
            check(accessible is not None, f"no {role} named {name!r}; found {sorted(found)}")
            check(described in accessible.description,
                  f"{name!r}: description {accessible.description!r} lacks {described!r}")

        view = found[("text", "Book text")]
        states = view.getState()
        check(states.contains(pyatspi.STATE_READ_ONLY) and not states.contains(
            pyatspi.STATE_EDITABLE), "the view must be read only")
        text = view.queryText()
        whole = text.getText(0, -1)
        check(text.characterCount == len(whole) > 100000, f"{text.characterCount} characters")
        check(whole.startswith("The Voyage of Jasper Tarnwell\n"), repr(whole[:40]))

        # The caret and the selection, set as a screen reader sets them and
        # read back.
        chapter = whole.index("CHAPTER I\n")
        check(text.setCaretOffset(chapter) and text.caretOffset == chapter,
              f"caret at {text.caretOffset}, not {chapter}")
        end = chapter + len("CHAPTER I")
        check(text.setSelection(0, chapter, end) if text.getNSelections() else
              text.addSelection(chapter, end), "the selection could not be set")
        check(text.getSelection(0) == (chapter, end), f"selection {text.getSelection(0)}")
        check(text.getText(*text.getSelection(0)) == "CHAPTER I", "selected text")

        # A link pressed by a screen reader opens its address.
        session.press(pyatspi, found[("link", "Amos Pellinger")])
        session.wait_for(lambda: os.path.exists(opened), 20, "the link to be opened")
        with open(opened) as record:
            check(record.read().split() == ["https://tarnwell.example.org/amos-pellinger"],
                  "the link opened something else")

        session.press(pyatspi, found[("push button", "Close")])
        check(reader.wait(timeout=30) == 0, f"exit code {reader.returncode}")

        # The close saved the bookmark at the caret the screen reader had set
        # (the start of the selection), counted as the reader counts: two
        # characters for each line break.
        folder = os.path.dirname(os.path.abspath(program))
        settings_file = (os.path.join(folder, "tarnwell.INI") if os.access(folder, os.W_OK)
                         else os.path.join(config_home, "tarnwell", "tarnwell.INI"))
        settings = configparser.ConfigParser()
        check(settings.read(settings_file) == [settings_file], f"no settings in {settings_file}")
        expected = chapter + whole[:chapter].count("\n")
        check(settings["Bookmarks"]["Cursor"] == str(expected),
              f"bookmark at {settings['Bookmarks']['Cursor']}, caret at {expected}")

        probe_listeners_book(desktop, pyatspi, program, book_folder, work)


def probe_listeners_book(desktop, pyatspi, program, book_folder, work):
    """A book the listener opens is the one the caption and the text view name."""
    book = os.path.join(work, "harbour notes.txt")
    with open(book, "w") as out:
        out.write("The tide came in at noon.\nThe boats went out.\n")
    reader = desktop.start([program, book], cwd=book_folder, extra_env={
        "XDG_CONFIG_HOME": os.path.join(work, "config")})

    application = session.find_application(pyatspi, "tarnwell", reader)
    frame = application.getChildAtIndex(0)
    check(frame.name == "harbour notes.txt \u2014 Tarnwell", f"caption {frame.name!r}")
    views = [a for a in session.descendants(frame)
             if (a.getRoleName(), a.name) == ("text", "Book text")]
    check(len(views) == 1, f"{len(views)} views named Book text")
    check(views[0].description.startswith("harbour notes.txt. Reading starts at the caret"),
          f"description {views[0].description!r}")
    check("Tarnwell" not in views[0].description, "the description names the novel")
    whole = views[0].queryText().getText(0, -1)
    check(whole.startswith("The tide came in at noon."), repr(whole[:40]))
    reader.terminate()
    reader.wait(timeout=30)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--probe":
        probe(os.path.abspath(sys.argv[2]), sys.argv[3], os.environ["TARNWELL_TEST_WORK"])
        return 0
    session.skip_unless_installed()
    program, book_folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = session.make_shared_folder("tarnwell-a11y-")
    try:
        env = dict(os.environ, TARNWELL_TEST_WORK=work, TARNWELL_TEST_HOME=work)
        return session.run_as_ordinary_user(
            [sys.executable, os.path.abspath(__file__), "--probe", program, book_folder], env)
    finally:
        session.remove_tree(work)


if __name__ == "__main__":
    sys.exit(main())
