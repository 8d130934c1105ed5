"""What the collection's tests share: the collection, wr745nctl and the
emulator as the build tree has them, and Debian's ansible-playbook run as an
operator runs it. Every test runs inside wr745n-sandbox, so the emulated
routers answer on 127.0.x.y:80 of a private network and nothing leaves it.

The build gives the paths in the environment: WR745N_ANSIBLE_COLLECTIONS (the
collection unpacked from its tarball, as it is installed), WR745NCTL and
WR745N_EMULATOR.
"""

import json
import os
import re
import shutil
import subprocess
import tempfile
import time

COLLECTIONS = os.environ['WR745N_ANSIBLE_COLLECTIONS']
WR745NCTL = os.environ['WR745NCTL']
EMULATOR = os.environ['WR745N_EMULATOR']
COLLECTION = os.path.join(COLLECTIONS, 'ansible_collections', 'zolvex', 'wr745n')
EXAMPLES = os.path.join(COLLECTION, 'examples')
PLAYBOOKS = os.path.dirname(os.path.abspath(__file__))

ADMIN_PASSWORD = 'lab-admin-Q7x'
# What the emulator's routers hold when they start.
STARTING_KEY = 'correct-horse'
STARTING_PPPOE_PASSWORD = 'isp-secret'

MODULES = ('wr745n_info', 'wr745n_wifi', 'wr745n_wan', 'wr745n_reboot', 'wr745n_backup',
           'wr745n_restore')


class Scratch:
    """A directory of the test's own, removed when the test ends."""

    def __init__(self, test):
        self.path = tempfile.mkdtemp(prefix='wr745n-ansible-test-')
        test.addCleanup(shutil.rmtree, self.path, True)

    def file(self, name, content='', mode=0o600):
        path = os.path.join(self.path, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as output:
            output.write(content)
        os.chmod(path, mode)
        return path

    def json(self, name, value):
        return self.file(name, json.dumps(value, indent=1))


class Emulator:
    """wr745n-emulator serving `routers` routers (127.0.1.1 onward; one
    router alone is 127.0.0.1) with its request log, one request line a
    line. With `reboot_slow` a restarting router takes connections and
    answers them 2 s late instead of refusing them."""

    def __init__(self, test, scratch, routers=1, downtime_ms=0, latency_ms=0, state=None, name='emulator',
                 reboot_slow=False):
        password = scratch.file(name + '-password', ADMIN_PASSWORD + '\n')
        argv = [EMULATOR, '--user', 'admin', '--password-file', password, '--log-requests']
        if routers > 1:
            argv += ['--routers', str(routers)]
        if downtime_ms:
            argv += ['--reboot-downtime-ms', str(downtime_ms)]
        if latency_ms:
            argv += ['--latency-ms', str(latency_ms)]
        if reboot_slow:
            argv += ['--reboot-slow']
        if state:
            argv += ['--state', scratch.json(name + '-state.json', state)]
        self.log = os.path.join(scratch.path, name + '.log')
        with open(self.log, 'w', encoding='utf-8') as log:
            self.process = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT)
        test.addCleanup(self.stop)
        deadline = time.monotonic() + 10
        while 'listening on' not in self._text():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise AssertionError('the emulator did not start: ' + self._text())
            time.sleep(0.05)

    def _text(self):
        with open(self.log, encoding='utf-8', errors='replace') as log:
            return log.read()

    def requests(self):
        """The request lines received so far, in order."""
        return [line for line in self._text().splitlines() if line.startswith('GET ')]

    def changes(self, since=0):
        """The requests after the first `since` that carry a form or a
        command (a query string): whatever changes a router."""
        return [line for line in self.requests()[since:] if '?' in line.split(' ')[1]]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


def inventory(scratch, hosts, group_vars=None, name='inventory.yml'):
    """An inventory (JSON, which is YAML) of one group, wr745n_routers, run
    on the controller."""
    variables = {'ansible_connection': 'local', 'ansible_python_interpreter': '/usr/bin/python3'}
    variables.update(group_vars or {})
    return scratch.json(name, {'wr745n_routers': {'vars': variables, 'hosts': hosts}})


class Run:
    def __init__(self, completed, callback):
        self.status = completed.returncode
        self.out = completed.stdout
        self.err = completed.stderr
        self.document = None
        if callback == 'json':
            try:
                self.document = json.loads(self.out)
            except ValueError:
                raise AssertionError('ansible-playbook wrote no JSON document: ' + self.text())

    def text(self):
        return self.out + self.err

    def stats(self):
        """Per host: ok, changed, failures and unreachable, from the JSON
        document or the play recap."""
        if self.document is not None:
            return self.document['stats']
        stats = {}
        for host, counts in re.findall(r'^(\S+)\s+: (ok=.*)$', self.out, re.MULTILINE):
            numbers = dict((key, int(value)) for key, value in re.findall(r'(\w+)=(\d+)', counts))
            numbers['failures'] = numbers.pop('failed')
            stats[host] = numbers
        return stats

    def results(self, host):
        """The host's result of every task, in order (JSON callback)."""
        return [task['result'] for task in self.document['tasks'] if task['host'] == host]

    def failure(self, host):
        failed = [result for result in self.results(host) if result['status'] == 'failed']
        return failed[0] if failed else None


def environment(scratch, callback='json', path_first=None, extra=None):
    """ansible-playbook's environment: a home, temporary directory and
    collections path of the test's own, wr745nctl from the build tree (or
    `path_first`) on the PATH, the routers' password in WR745N_PASSWORD."""
    home = os.path.join(scratch.path, 'home')
    temporary = os.path.join(scratch.path, 'tmp')
    os.makedirs(home, exist_ok=True)
    os.makedirs(temporary, exist_ok=True)
    path = [path_first] if path_first else []
    path += [os.path.dirname(WR745NCTL), '/usr/bin', '/bin']
    env = {
        'HOME': home,
        'TMPDIR': temporary,
        'PATH': ':'.join(path),
        'LANG': 'C.UTF-8',
        'PYTHONDONTWRITEBYTECODE': '1',
        'ANSIBLE_COLLECTIONS_PATH': COLLECTIONS,
        'ANSIBLE_LOCAL_TEMP': os.path.join(home, '.ansible', 'tmp'),
        # The module side's too: ansible-core would take its user's home from
        # the user database, outside the test's own directory (and not
        # writable to a user mapped to root in the sandbox).
        'ANSIBLE_REMOTE_TEMP': os.path.join(home, '.ansible', 'tmp'),
        'ANSIBLE_NOCOLOR': '1',
        'ANSIBLE_RETRY_FILES_ENABLED': '0',
        'ANSIBLE_CALLBACK_PLUGINS': os.path.join(PLAYBOOKS, 'callback_plugins'),
        'ANSIBLE_STDOUT_CALLBACK': 'record_json' if callback == 'json' else 'default',
        'WR745N_PASSWORD': ADMIN_PASSWORD,
    }
    env.update(extra or {})
    return env


def example(scratch, name):
    """A copy of one of the collection's example playbooks, as a user takes it."""
    with open(os.path.join(EXAMPLES, name), encoding='utf-8') as original:
        return scratch.file(name, original.read())


def playbook(scratch, playbook_path, inventory_path, *options, callback='json', path_first=None,
             extra_env=None):
    """Runs ansible-playbook to its end; `callback` 'json' gives a JSON
    document of every result (callback_plugins/record_json.py), 'default'
    the text an operator sees."""
    completed = subprocess.run(
        ['ansible-playbook', '-i', inventory_path, '--forks', '20', playbook_path] + list(options),
        env=environment(scratch, callback, path_first, extra_env), stdin=subprocess.DEVNULL,
        capture_output=True, text=True, timeout=600, check=False)
    return Run(completed, callback)


def read_router(address, command):
    """What wr745nctl reads from the router, secrets shown."""
    completed = subprocess.run(
        [WR745NCTL, '--config', os.devnull, '--json', '--show-secrets', address, command],
        env={'PATH': '/usr/bin:/bin', 'WR745N_PASSWORD': ADMIN_PASSWORD}, capture_output=True,
        text=True, timeout=60, check=False)
    if completed.returncode != 0:
        raise AssertionError('wr745nctl %s %s: %s' % (address, command, completed.stdout + completed.stderr))
    return json.loads(completed.stdout)


def recording_wr745nctl(scratch):
    """A wr745nctl that writes down the command line it was given, and the
    mode of a secret file and of its directory, before it runs the real one.
    Returns its directory (for PATH) and the log."""
    log = os.path.join(scratch.path, 'command-lines.log')
    directory = os.path.join(scratch.path, 'recording')
    scratch.file('recording/wr745nctl', '''#!/bin/sh
printf 'argv %%s\\n' "$*" >> '%(log)s'
for word in "$@"; do
  case "$word" in
    --secret-file=*)
      file=${word#--secret-file=}
      printf 'secret-file %%s %%s %%s\\n' "$(stat -c %%a "$file")" "$(stat -c %%a "${file%%/*}")" "${file%%/*}" >> '%(log)s' ;;
  esac
done
exec '%(tool)s' "$@"
''' % {'log': log, 'tool': WR745NCTL}, mode=0o755)
    return directory, log
