#!/usr/bin/python3
"""Plays a balance report's games on a Dask distributed cluster: one task a game, running the
runner (sent to the workers by this client) with the game's seed. The runner plans the games and
merges their records, exactly as in a local run, so the CSV files are the same byte for byte.

   report_cluster.py HEADLESS DIR --scheduler ADDRESS [--tls-ca F --tls-cert F --tls-key F] -- FLAGS...

FLAGS are the report's own (--games, --scene, --set, ...). A scheduler runs whatever its clients
send: a cluster without TLS must be reachable by no one else (listen on loopback only)."""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import uuid

def fail(text, status=2):
    print("error: " + text, file=sys.stderr)
    sys.exit(status)


def seconds_from_environment(name, default):
    """A wait in seconds from the environment: a positive finite number of at most a day."""
    text = os.environ.get(name, default)
    try:
        v = float(text)
    except ValueError:
        v = float("nan")
    if not 0 < v <= 86400:
        fail("%s must be a number of seconds from 0 to 86400, not %r" % (name, text))
    return v


# How long to wait for the scheduler to answer, and for a first worker to join it (read on the
# client, where main runs; a worker imports this file without them).
CONNECT_SECONDS = WORKER_SECONDS = None


def worker_binary(blob, digest):
    """The runner on this worker: written once per build (by digest) into the temporary directory."""
    folder = os.path.join(tempfile.gettempdir(), "zombies-report-%d" % os.getuid())
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "zombies-headless-" + digest)
    if not os.path.exists(path):
        fd, tmp = tempfile.mkstemp(dir=folder)
        with os.fdopen(fd, "wb") as f:
            f.write(blob)
        os.chmod(tmp, 0o755)
        os.replace(tmp, path)  # atomic: two games starting at once on one worker both see a whole file
    return path


def play_game(blob, digest, part, args):
    """One game on a worker: (exit status, its records, its error text)."""
    exe = worker_binary(blob, digest)
    with tempfile.TemporaryDirectory(prefix="zombies-game-") as tmp:
        records = os.path.join(tmp, part)
        # The game writes progress to its stdout pipe: should this worker die, the next line ends
        # the game too (a broken pipe), so no game outlives its worker.
        p = subprocess.run([exe, "--report-game", records] + list(args), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        text = ""
        if p.returncode == 0:
            with open(records) as f:
                text = f.read()
        return p.returncode, text, p.stderr.decode("utf-8", "replace")


def read_options(argv):
    if len(argv) < 3:
        fail("usage: report_cluster.py HEADLESS DIR --scheduler ADDRESS [--tls-ca F --tls-cert F --tls-key F] "
             "-- FLAGS...")
    headless, directory, rest = argv[1], argv[2], argv[3:]
    mine, flags = (rest[:rest.index("--")], rest[rest.index("--") + 1:]) if "--" in rest else (rest, [])
    opts = {}
    i = 0
    while i < len(mine):
        name = mine[i]
        if name not in ("--scheduler", "--tls-ca", "--tls-cert", "--tls-key"):
            fail("unknown argument '%s'" % name)
        if i + 1 >= len(mine) or not mine[i + 1]:
            fail("%s needs a value" % name)
        opts[name] = mine[i + 1]
        i += 2
    if "--scheduler" not in opts:
        fail("--tls-ca, --tls-cert and --tls-key need --scheduler")
    tls = [opts.get(k) for k in ("--tls-ca", "--tls-cert", "--tls-key")]
    if any(tls) and not all(tls):
        fail("TLS needs all of --tls-ca, --tls-cert and --tls-key")
    for k in ("--tls-ca", "--tls-cert", "--tls-key"):
        if opts.get(k) and not os.path.isfile(opts[k]):
            fail("%s: no such file '%s'" % (k, opts[k]))
    return headless, directory, flags, opts


def plan(headless, directory, flags):
    """[(part file name, the game's arguments)] from the runner, which checks the flags."""
    p = subprocess.run([headless, "--report", directory] + flags + ["--report-plan"], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True)
    if p.returncode != 0:
        sys.stderr.write(p.stderr)
        sys.exit(p.returncode)
    games = []
    for line in p.stdout.splitlines():
        fields = line.split("\t")
        games.append((fields[0], fields[1:]))
    return games


def connect(opts):
    from distributed import Client
    from distributed.security import Security

    address = opts["--scheduler"]
    # Checked before the client is made: a client given no port waits in its own clean-up at exit.
    m = re.fullmatch(r"(?:(tcp|tls)://)?(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9_.-]+):([0-9]{1,5})", address)
    if not m or not 1 <= int(m.group(3)) <= 65535:
        fail("--scheduler %s: the address is tcp://HOST:PORT or tls://HOST:PORT (a port from 1 to 65535)" % address)
    security = None
    if opts.get("--tls-ca"):
        security = Security(tls_ca_file=opts["--tls-ca"], tls_client_cert=opts["--tls-cert"],
                            tls_client_key=opts["--tls-key"], require_encryption=True)
        if "://" not in address:
            address = "tls://" + address
        elif not address.startswith("tls://"):
            fail("--scheduler %s: with --tls-ca the address is tls://HOST:PORT" % address)
    elif address.startswith("tls://"):
        fail("--scheduler %s needs --tls-ca, --tls-cert and --tls-key" % address)
    try:
        client = Client(address, security=security, timeout=CONNECT_SECONDS, set_as_default=False)
    except (OSError, TimeoutError, ValueError) as e:
        fail("cannot reach the Dask scheduler at %s: %s" % (address, e))
    except Exception as e:  # the client's own errors (a refused handshake, a bad certificate)
        fail("cannot reach the Dask scheduler at %s: %s: %s" % (address, type(e).__name__, e))
    try:
        client.wait_for_workers(1, timeout=WORKER_SECONDS)
    except Exception:
        client.close()
        fail("the Dask scheduler at %s has no worker (waited %.0f s)" % (address, WORKER_SECONDS))
    return client


def runner_blob(headless):
    """The runner as sent to the workers: without its debug sections when objcopy is at hand."""
    with tempfile.TemporaryDirectory() as tmp:
        path = headless
        if shutil.which("objcopy"):
            stripped = os.path.join(tmp, "zombies-headless")
            if subprocess.run(["objcopy", "--strip-debug", headless, stripped]).returncode == 0:
                path = stripped
        with open(path, "rb") as f:
            return f.read()


def clock(seconds):
    s = int(seconds + 0.5)
    return "%d:%02d" % (s // 60, s % 60)


class Progress:
    """The bar follows the cluster: games done, games running on its workers, time left."""

    def __init__(self, total, shown):
        self.total, self.shown = total, shown
        self.terminal = sys.stderr.isatty()
        self.start = time.monotonic()
        self.last = -1e9

    def show(self, done, running, workers, force=False):
        if not self.shown:
            return
        wall = time.monotonic() - self.start
        if not self.terminal and not force and wall - self.last < 10.0:
            return
        self.last = wall
        width = 30
        filled = int(width * done / self.total) if self.total else width
        eta = clock(wall * (self.total - done) / done) if done else "?"
        sys.stderr.write("%s[%s%s] games %d/%d, %d running on %d workers, elapsed %s, ETA %s%s"
                         % ("\r" if self.terminal else "", "#" * filled, "." * (width - filled), done, self.total,
                            running, workers, clock(wall), eta, "   " if self.terminal else "\n"))
        sys.stderr.flush()

    def end(self):
        if self.shown and self.terminal:
            sys.stderr.write("\n")


def run(client, headless, directory, games, shown):
    blob = runner_blob(headless)
    digest = hashlib.sha256(blob).hexdigest()[:16]
    # Every worker gets the runner once; a worker that joins later fetches it from another.
    shared = client.scatter(blob, broadcast=True, hash=False)
    run_id = uuid.uuid4().hex[:8]
    futures = {}
    for part, args in games:
        f = client.submit(play_game, shared, digest, part, args, key="zombies-%s-%s" % (run_id, part), pure=False)
        futures[f] = part
    parts = os.path.join(directory, "parts")
    for part, _ in games:
        if os.path.exists(os.path.join(parts, part)):
            os.remove(os.path.join(parts, part))
    progress = Progress(len(games), shown)
    failures, done = 0, 0
    keys = {f.key for f in futures}
    waiting = list(futures)
    # A cluster that has lost every worker would leave the games waiting for ever: after
    # WORKER_SECONDS without one the run stops, saying so.
    alone_since = None
    while waiting:
        finished = [f for f in waiting if f.done()]
        waiting = [f for f in waiting if not f.done()] if finished else waiting
        for f in finished:
            done += 1
            part = futures[f]
            try:
                status, text, why = f.result()
            except Exception as e:  # the task itself failed (its worker lost too often, for one)
                status, text, why = -1, "", "%s: %s" % (type(e).__name__, e)
            if status != 0:
                failures += 1
                sys.stderr.write("%serror: game %s failed: %s\n" % ("\n" if progress.terminal else "", part, why))
                continue
            with open(os.path.join(parts, part), "w") as out:
                out.write(text)
        try:
            processing = client.processing()
        except Exception:
            processing = {}
        running = sum(1 for tasks in processing.values() for k in tasks if k in keys)
        progress.show(done, running, len(processing))
        if processing:
            alone_since = None
        elif alone_since is None:
            alone_since = time.monotonic()
        elif waiting and time.monotonic() - alone_since > WORKER_SECONDS:
            client.cancel(list(futures))
            fail("the Dask cluster has had no worker for %.0f s with %d of %d games still to play"
                 % (WORKER_SECONDS, len(waiting), len(futures)), status=1)
        if not finished:
            time.sleep(0.25)
    progress.show(done, 0, len(client.processing()), force=True)
    progress.end()
    client.cancel(list(futures))
    del shared
    return failures


def main(argv):
    global CONNECT_SECONDS, WORKER_SECONDS
    CONNECT_SECONDS = seconds_from_environment("REPORT_CONNECT_SECONDS", "10")
    WORKER_SECONDS = seconds_from_environment("REPORT_WORKER_SECONDS", "60")
    headless, directory, flags, opts = read_options(argv)
    games = plan(headless, directory, flags)
    try:
        os.makedirs(os.path.join(directory, "parts"), exist_ok=True)
    except OSError as e:
        fail("--report: cannot create the directory '%s': %s" % (directory, e.strerror))
    client = connect(opts)
    start = time.monotonic()
    try:
        failures = run(client, headless, directory, games, "--quiet" not in flags)
    finally:
        client.close()
    merged = subprocess.run([headless, "--report", directory] + flags + ["--report-merge"]).returncode
    if merged == 2:
        return 2
    print("report: %d of %d games on the cluster in %s (wall), CSV in %s"
          % (len(games) - failures, len(games), clock(time.monotonic() - start), directory), file=sys.stderr)
    return 1 if failures or merged else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
