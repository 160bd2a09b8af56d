#!/usr/bin/python3
"""The Debian package, built with cpack from the build folder: its files and
their modes, its control fields, a dry-run install by apt; then its contents
unpacked into a temporary root and the reader started from there, from an
unrelated folder, as an ordinary user on a private desktop: it shows the book,
shows no error box, and on Close writes its settings under the config home,
also when the program's folder is one the user may write in (as root may
write in /usr/bin).

Usage: package_test.py BUILD_DIR APP_ID BOOK_FILE
"""

import configparser
import glob
import io
import os
import stat
import subprocess
import sys
import tarfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session as session  # noqa: E402

CAPTION = " Lectorin for Amos Pellinger's \"The Voyage of Jasper Tarnwell\""


def check(condition, message):
    if not condition:
        session.fail(message)


def expected_files(app_id):
    """Every regular file of the package, with its mode."""
    return {
        "usr/bin/tarnwell": 0o755,
        "usr/bin/tarnwell-pipeline": 0o755,
        "usr/bin/tarnwell-make-book": 0o755,
        "usr/bin/tarnwell-export": 0o755,
        "usr/share/tarnwell/The Voyage of Jasper Tarnwell.rtf": 0o644,
        f"usr/share/applications/{app_id}.desktop": 0o644,
        f"usr/share/metainfo/{app_id}.metainfo.xml": 0o644,
        f"usr/share/icons/hicolor/scalable/apps/{app_id}.svg": 0o644,
    }


def build_package(build_dir, out_dir):
    result = subprocess.run(["cpack", "-G", "DEB", "-B", out_dir], cwd=build_dir,
                            capture_output=True, text=True)
    check(result.returncode == 0, "cpack failed:\n" + result.stdout + result.stderr)
    packages = glob.glob(os.path.join(out_dir, "tarnwell_*.deb"))
    check(len(packages) == 1, f"one package expected, found {packages}")
    return packages[0]


def control_field(package, name):
    return subprocess.run(["dpkg-deb", "--field", package, name], capture_output=True,
                          text=True, check=True).stdout.strip()


def check_package(package, app_id, book_file):
    architecture = subprocess.run(["dpkg", "--print-architecture"], capture_output=True,
                                  text=True, check=True).stdout.strip()
    check(os.path.basename(package).endswith(f"_{architecture}.deb"), package)
    check(control_field(package, "Package") == "tarnwell", "package name")

    # The dependencies come from the libraries the programs link.
    depends = {entry.split()[0] for entry in control_field(package, "Depends").split(", ")}
    for library in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                    "libqt6dbus6", "libespeak-ng1", "libpulse0"):
        check(library in depends, f"Depends lacks {library}: {sorted(depends)}")

    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", package], capture_output=True,
                         check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        members = archive.getmembers()
        files = {m.name.removeprefix("./"): m for m in members if m.isfile()}
        check(sorted(files) == sorted(expected_files(app_id)),
              f"files: {sorted(files)}")
        for name, mode in expected_files(app_id).items():
            member = files[name]
            check((member.mode, member.uid, member.gid) == (mode, 0, 0),
                  f"{name}: mode {oct(member.mode)}, owner {member.uid}:{member.gid}")
        check(all(m.isfile() or m.isdir() for m in members), "only files and folders")
        with open(book_file, "rb") as book:
            check(archive.extractfile(files["usr/share/tarnwell/The Voyage of Jasper Tarnwell.rtf"])
                  .read() == book.read(), "the packaged book differs from the source")
        entry = archive.extractfile(files[f"usr/share/applications/{app_id}.desktop"]).read()
        check(f"\nIcon={app_id}\n".encode() in entry and b"\nExec=tarnwell %f\n" in entry,
              "the desktop entry must launch tarnwell, with the file opened, and the packaged icon")
        mime_types = b"\nMimeType=application/epub+zip;text/plain;application/rtf;text/html;\n"
        check(mime_types in entry, "the desktop entry must offer to open the books the reader reads")
        metainfo = archive.extractfile(files[f"usr/share/metainfo/{app_id}.metainfo.xml"]).read()
        check(f'<launchable type="desktop-id">{app_id}.desktop</launchable>'.encode() in metainfo,
              "the metainfo must launch the packaged desktop entry")

    # apt accepts the file and finds every dependency.
    simulation = subprocess.run(["apt-get", "install", "--simulate", "--no-install-recommends",
                                 os.path.abspath(package)], capture_output=True, text=True,
                                env=dict(os.environ, LC_ALL="C"))
    check(simulation.returncode == 0 and "Inst tarnwell " in simulation.stdout,
          "apt-get install --simulate:\n" + simulation.stdout + simulation.stderr)


def unpack(package, root):
    subprocess.run(["dpkg", "-x", package, root], check=True)


def set_program_folder(root, writable):
    """The program's folder as after an install, not the user's to write in;
    or as root finds /usr/bin, writable by whoever runs the reader."""
    folder = os.path.join(root, "usr", "bin")
    if os.geteuid() == 0:
        owner = session.NOBODY if writable else 0
        os.chown(folder, owner, owner)
    os.chmod(folder, 0o755 if writable else 0o555)


def shared_subfolder(work, name):
    folder = os.path.join(work, name)
    os.mkdir(folder)
    if os.geteuid() == 0:
        os.chown(folder, session.NOBODY, session.NOBODY)
    return folder


def probe(root, work):
    """As the ordinary user: start the unpacked reader and close it."""
    elsewhere = os.path.join(work, "elsewhere")
    os.mkdir(elsewhere)
    with session.DesktopSession() as desktop:
        reader = desktop.start([os.path.join(root, "usr", "bin", "tarnwell")], cwd=elsewhere,
                               extra_env={"XDG_CONFIG_HOME": os.path.join(work, "config")},
                               stderr=subprocess.PIPE, text=True)
        import pyatspi

        application = session.find_application(pyatspi, "tarnwell", reader)
        windows = [application.getChildAtIndex(i) for i in range(application.childCount)]
        check([(w.getRoleName(), w.name) for w in windows] == [("frame", CAPTION)],
              f"the window alone, no error box: {[(w.getRoleName(), w.name) for w in windows]}")
        view = next(a for a in session.descendants(windows[0]) if a.getRoleName() == "text")
        shown = view.queryText().getText(0, 60)
        check(shown.startswith("The Voyage of Jasper Tarnwell\n\nby Amos Pellinger"),
              f"the book is not shown: {shown!r}")
        close = next(a for a in session.descendants(windows[0]) if a.name == "Close")
        session.press(pyatspi, close)
        _, errors = reader.communicate(timeout=30)
        check(reader.returncode == 0, f"exit code {reader.returncode}: {errors}")
    check(sorted(os.listdir(elsewhere)) == [], "nothing is written in the current folder")


def check_settings(root, work):
    settings_file = os.path.join(work, "config", "tarnwell", "tarnwell.INI")
    check(os.path.isfile(settings_file), f"no settings at {settings_file}")
    check(stat.S_IMODE(os.stat(os.path.dirname(settings_file)).st_mode) == 0o700,
          "the settings folder is private to the user")
    settings = configparser.ConfigParser()
    settings.read(settings_file)
    check(settings.sections() == ["Metrics", "Bookmarks", "Speech"],
          f"sections {settings.sections()}")
    check(sorted(settings["Metrics"]) == ["left", "top"], "Metrics keys")
    check(sorted(settings["Bookmarks"]) == ["cursor", "lastchapter", "lastvoice", "line"],
          "Bookmarks keys")
    check(sorted(settings["Speech"]) == ["rate", "voice"], "Speech keys")
    check(sorted(os.listdir(os.path.join(root, "usr", "bin"))) ==
          ["tarnwell", "tarnwell-export", "tarnwell-make-book", "tarnwell-pipeline"],
          "nothing is written beside the program")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--probe":
        probe(sys.argv[2], sys.argv[3])
        return 0
    session.skip_unless_installed(programs=[("cpack", "cmake"), ("dpkg-shlibdeps", "dpkg-dev")])
    build_dir, app_id, book_file = sys.argv[1:4]
    work = session.make_shared_folder("tarnwell-package-")
    try:
        package = build_package(build_dir, os.path.join(work, "package"))
        check_package(package, app_id, book_file)
        root = os.path.join(work, "root")
        unpack(package, root)
        # A program folder the user may write in does not make the copy the
        # user's own: the settings still go under the config home.
        for name, writable in (("installed", False), ("writable", True)):
            set_program_folder(root, writable)
            run = shared_subfolder(work, name)
            env = dict(os.environ, TARNWELL_TEST_HOME=run)
            code = session.run_as_ordinary_user(
                [sys.executable, os.path.abspath(__file__), "--probe", root, run], env)
            if code != 0:
                return code
            check_settings(root, run)
        return 0
    finally:
        bin_folder = os.path.join(work, "root", "usr", "bin")
        if os.path.isdir(bin_folder):
            os.chmod(bin_folder, 0o755)
        session.remove_tree(work)


if __name__ == "__main__":
    sys.exit(main())
