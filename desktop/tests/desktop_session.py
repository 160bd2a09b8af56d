"""A private desktop for one test: an X server (Xvfb), a D-Bus session bus and
the AT-SPI accessibility bus, each started here and ended by its process id,
plus helpers to find a program's window through AT-SPI as a screen reader does.

Run as an ordinary user: a test that starts as root hands its work to
`run_as_ordinary_user` first, so that file permissions count.
"""

import ctypes
import os
import pwd
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

NOBODY = 65534
PR_SET_CHILD_SUBREAPER = 36
SPEECH_DISPATCHER_MODULES = "/usr/lib/speech-dispatcher-modules"


def run_as_ordinary_user(argv, env=None):
    """Runs argv as it is when not root; as root, runs it as "nobody" and
    returns its exit code. The caller must have made its files reachable."""
    if os.geteuid() != 0:
        return subprocess.run(argv, env=env).returncode
    environment = dict(env if env is not None else os.environ)
    environment["HOME"] = environment.get("TARNWELL_TEST_HOME", "/nonexistent")
    environment["USER"] = environment["LOGNAME"] = pwd.getpwuid(NOBODY).pw_name
    return subprocess.run(argv, env=environment, user=NOBODY, group=NOBODY,
                          extra_groups=[]).returncode


def make_shared_folder(prefix):
    """A temporary folder that the ordinary user of the test may write in."""
    folder = tempfile.mkdtemp(prefix=prefix)
    if os.geteuid() == 0:
        os.chown(folder, NOBODY, NOBODY)
    os.chmod(folder, 0o755)
    return folder


# What a private desktop needs, and the Debian package that brings it.
NEEDED = [
    ("Xvfb", "xvfb"),
    ("dbus-daemon", "dbus"),
    ("gdbus", "libglib2.0-bin"),
    ("/usr/libexec/at-spi-bus-launcher", "at-spi2-core"),
]


def skip_unless_installed(programs=(), modules=()):
    """Ends the test as skipped (exit code 77) when a program or Python module
    it needs is missing, naming the Debian packages to install. `programs` and
    `modules` are (name, package) pairs added to what every private desktop
    needs."""
    missing = [package for program, package in NEEDED + list(programs)
               if shutil.which(program) is None]
    for module, package in [("pyatspi", "python3-pyatspi")] + list(modules):
        try:
            __import__(module)
        except ImportError:
            missing.append(package)
    if missing:
        print("skipped: install " + " ".join(missing))
        sys.exit(77)


def remove_tree(folder):
    """Removes a folder the test made, whoever wrote in it."""
    shutil.rmtree(folder, ignore_errors=True)


def _children():
    """Ids of this process's living children."""
    me = str(os.getpid())
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat_file:
                fields = stat_file.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[1] == me and fields[0] != "Z":
            found.append(int(entry))
    return found


def _reap():
    try:
        while os.waitpid(-1, os.WNOHANG)[0] > 0:
            pass
    except ChildProcessError:
        pass


def _read_line(stream, timeout, what):
    ready, _, _ = select.select([stream], [], [], timeout)
    if not ready:
        raise RuntimeError(f"{what} did not start within {timeout} s")
    line = stream.readline()
    if not line:
        raise RuntimeError(f"{what} ended before it was ready")
    return line.decode().strip()


class DesktopSession:
    """Xvfb + D-Bus session bus + AT-SPI bus, with the screen-reader flag set
    as a screen reader sets it, so that Qt turns its accessibility bridge on."""

    def __init__(self):
        self.processes = []
        self.runtime_folder = None
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM",
                     "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            self.env.pop(name, None)

    def __enter__(self):
        # Helpers that the buses start on their own (the accessibility bus's
        # daemon, its registry) become children of this process when their
        # parents end, so that they too are ended here by their ids.
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        # Qt and the sound server keep their sockets and locks here.
        self.runtime_folder = tempfile.mkdtemp(prefix="tarnwell-runtime-")
        self.env["XDG_RUNTIME_DIR"] = self.runtime_folder
        try:
            self._start_x_server()
            self._start_session_bus()
            self._start_accessibility_bus()
            self._set_screen_reader_flag()
        except BaseException:
            self.close()
            raise
        # pyatspi reads these when it is first imported.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        """Ends every process started here, newest first, by its id."""
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes.clear()
        for pid in _children():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 5
        while _children() and time.monotonic() < deadline:
            _reap()
            time.sleep(0.05)
        for pid in _children():
            os.kill(pid, signal.SIGKILL)
        _reap()
        if self.runtime_folder:
            remove_tree(self.runtime_folder)
            self.runtime_folder = None

    def start(self, argv, cwd=None, extra_env=None, **popen_args):
        """Starts a program on this desktop; it is ended with the session."""
        env = dict(self.env)
        env.update(extra_env or {})
        process = subprocess.Popen(argv, cwd=cwd, env=env, **popen_args)
        self.processes.append(process)
        return process

    def _start_x_server(self):
        # Started as every test's X server is, by the one program that knows
        # how: it prints the display once a client can connect.
        launcher = os.environ.get("TARNWELL_PRIVATE_X_SERVER")
        if not launcher:
            raise RuntimeError("TARNWELL_PRIVATE_X_SERVER is not set: run the test through ctest")
        server = self.start([launcher], stdout=subprocess.PIPE)
        self.env["DISPLAY"] = _read_line(server.stdout, 30, "the private X server")

    def _start_session_bus(self):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(bus.stdout, 20, "dbus-daemon")

    def _start_accessibility_bus(self):
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not self.bus_name_has_owner("org.a11y.Bus"):
            if time.monotonic() > deadline:
                raise RuntimeError("the AT-SPI bus did not start")
            time.sleep(0.05)

    def _set_screen_reader_flag(self):
        self.gdbus("call", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                   "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status",
                   "ScreenReaderEnabled", "<true>")

    def start_sound_server(self, folder):
        """A PulseAudio daemon of this session whose one device is a null sink
        (it plays in real time into nothing); programs started afterwards use it.
        Returns its address."""
        socket = os.path.join(folder, "pulse-native")
        self.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                    "--use-pid-file=no", "--disable-shm=yes", "-L", "module-null-sink",
                    "-L", f"module-native-protocol-unix auth-anonymous=1 socket={socket}"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(socket), 20, "the sound server")
        self.env["PULSE_SERVER"] = "unix:" + socket
        return self.env["PULSE_SERVER"]

    def start_speech_dispatcher(self, folder):
        """speech-dispatcher with a configuration and a socket of its own,
        speaking with eSpeak NG on this session's sound server. Returns the
        socket's path."""
        config = os.path.join(folder, "speechd")
        os.makedirs(os.path.join(config, "modules"))
        open(os.path.join(config, "modules", "espeak-ng.conf"), "w").close()
        with open(os.path.join(config, "speechd.conf"), "w") as out:
            out.write(f'LogLevel 3\nLogDir "{config}"\nAudioOutputMethod "pulse"\n'
                      'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                      'DefaultModule espeak-ng\n')
        socket = os.path.join(folder, "speechd.sock")
        self.start(["speech-dispatcher", "--run-single", "--timeout", "0",
                    "--communication-method", "unix_socket", "--socket-path", socket,
                    "--config-dir", config, "--pid-file", os.path.join(config, "pid"),
                    "--module-dir", SPEECH_DISPATCHER_MODULES],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(socket), 20, "speech-dispatcher")
        return socket

    def gdbus(self, *arguments):
        """Runs `gdbus ARGUMENTS --session`-style on this session bus; returns its output."""
        command, rest = arguments[0], arguments[1:]
        result = subprocess.run(["gdbus", command, "--session", *rest], env=self.env,
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise RuntimeError(f"gdbus {' '.join(arguments)}: {result.stderr.strip()}")
        return result.stdout.strip()

    def bus_name_has_owner(self, name):
        return self.gdbus("call", "--dest", "org.freedesktop.DBus", "--object-path",
                          "/org/freedesktop/DBus", "--method",
                          "org.freedesktop.DBus.NameHasOwner", name) == "(true,)"


def wait_for(condition, timeout, what):
    """Polls `condition` until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


def find_application(pyatspi, name, process):
    """The accessible application `name` once its window is up."""
    # While the reader reads, it answers between sentences only; wait as long
    # as a sentence may take rather than AT-SPI's default of 0.8 s.
    pyatspi.setTimeout(30000, 30000)

    def application():
        if process.poll() is not None:
            raise AssertionError(f"{name} ended with exit code {process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(index)
            if candidate is not None and candidate.name == name and candidate.childCount > 0:
                return candidate
        return None

    return wait_for(application, 30, f"the accessible application {name}")


def descendants(accessible):
    """Every accessible below `accessible`, depth first."""
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def press(pyatspi, accessible):
    """Runs the accessible's press (or click) action, as a screen reader does."""
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("press", "click", "Press", "Click"):
        if wanted in names:
            return action.doAction(names.index(wanted))
    raise AssertionError(f"{accessible.name!r} has no press action, only {names}")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)
