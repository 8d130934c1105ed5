# Copyright: 2026 Zolvex
"""The one way the collection's modules reach a router: ``wr745nctl --json``
on the controller.

The administrator's password goes to wr745nctl in its environment
(WR745N_PASSWORD), a new wireless key or PPPoE password in a file of mode
0600 inside a private directory that is removed as soon as the call
returns; neither is ever on a command line or in a result. Every option
stands before ``--``, so that an address or a network name that begins with
a dash is read as what it is. The user's own wr745nctl configuration is not
read (``--config /dev/null``): a password file named there would win over
the password the task gives.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import shutil
import subprocess
import tempfile

from ansible.module_utils.basic import env_fallback

# The options every module of the collection takes.
CONNECTION_OPTIONS = dict(
    address=dict(type='str'),
    user=dict(type='str', default='admin'),
    password=dict(type='str', no_log=True, fallback=(env_fallback, ['WR745N_PASSWORD'])),
    wr745nctl_path=dict(type='path'),
    timeout=dict(type='int', default=120),
)

# A secret in a diff: never its value, only whether it changes.
HIDDEN = '(hidden)'
HIDDEN_CHANGES = '(hidden, changes)'


def hidden(changes):
    """A secret as a diff shows it: only whether it changes."""
    return HIDDEN_CHANGES if changes else HIDDEN

# Outcomes as wr745nctl names them that the collection acts on, and two of
# its own: wr745nctl refused the command line (usage-error), or it could not
# be run or could not load the plug-in (plugin-not-loaded).
FAILED = 'failed'
TIMED_OUT = 'timed-out'
USAGE_ERROR = 'usage-error'
PLUGIN_NOT_LOADED = 'plugin-not-loaded'


def module_options(waits=False, **own):
    """The connection options, `wait` for a module that waits for the
    router's restart, and a module's own."""
    options = dict(CONNECTION_OPTIONS)
    if waits:
        options['wait'] = dict(type='int', default=90)
    options.update(own)
    return options


def refuse(module, message, **extra):
    """Ends the module for a task it cannot carry out, before or without
    contacting the router: the outcome usage-error, as wr745nctl's own
    refusals of a command line."""
    module.fail_json(msg='%s: %s' % (USAGE_ERROR, message), outcome=USAGE_ERROR, **extra)


def secret_problem(name, value):
    """Why `value` cannot be handed to wr745nctl as a secret; None when it can.

    wr745nctl takes the first line of a secret file, so a line break would
    cut the secret short without a word."""
    if value is None:
        return None
    if any(c in value for c in '\r\n\0'):
        return '%s holds a line break or a NUL character, which a router cannot take' % name
    return None


def quoted_text_problem(name, value):
    """Why `value` cannot be sent as one of the texts the router's pages
    hold in quotes (the network name, a WPA key, the PPPoE account and
    password); None when it can.

    The plug-in tells a page's fields apart by counting commas, quoted or
    not: a comma would have the text read back cut at it, and the fields
    after it wrong (wr745nctl refuses it alike)."""
    if value is None or ',' not in value:
        return None
    return ("%s holds a comma, which the router's pages cannot carry in it: they tell their fields "
            "apart by commas, so it would read back cut at the comma and the values after it wrong"
            % name)


class RouterError(Exception):
    """A failed call: `outcome` is one of wr745nctl's failure kinds
    (unreachable, credentials-refused, other-model, http-error, failed,
    timed-out) or usage-error / plugin-not-loaded."""

    def __init__(self, outcome, message, document=None):
        super(RouterError, self).__init__(message)
        self.outcome = outcome
        self.message = message
        self.document = document or {}


class Step:
    """One change: the wr745nctl command that makes it, what it sets (`effect`,
    the settings as a read shows them), whether the router restarts after
    it, and how to tell from a fresh read that it took (`verify(now)`
    returns None, or what the router shows instead). `secret` is the new key
    or PPPoE password it sends; `secret_changes` whether that differs from
    the router's."""

    def __init__(self, setting, words, effect, verify, reboots=True, secret=None, secret_changes=False):
        self.setting = setting
        self.words = words
        self.effect = effect
        self.verify = verify
        self.reboots = reboots
        self.secret = secret
        self.secret_changes = secret_changes


class StepFailed(RouterError):
    """A step that failed; `sent` names the settings sent before it, and it
    too when its form was taken (the router may hold it, or not)."""

    def __init__(self, outcome, message, sent):
        super(StepFailed, self).__init__(outcome, message)
        self.sent = sent


def _tool_message(stderr):
    """wr745nctl's own lines on standard error, without its name and the
    pointer to --help."""
    lines = []
    for line in stderr.splitlines():
        line = line.strip()
        if not line or line.startswith('See:'):
            continue
        if line.startswith('wr745nctl: '):
            line = line[len('wr745nctl: '):]
        lines.append(line)
    return '; '.join(lines) or 'no message'


def _write_private(path, text):
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL | getattr(os, 'O_NOFOLLOW', 0), 0o600)
    try:
        os.write(descriptor, text.encode('utf-8') + b'\n')
    finally:
        os.close(descriptor)


class Router:
    """One router, reached through wr745nctl with the module's connection
    options."""

    def __init__(self, module):
        self.module = module
        params = module.params
        self.address = params['address']
        self.user = params['user']
        self.password = params['password']
        self.timeout = params['timeout']
        if not self.address:
            refuse(module, 'address is empty: give the router\'s host name or IPv4 address (the '
                           'default is the inventory host\'s name)')
        if self.password is None:
            refuse(module, 'no router password: give password, or set WR745N_PASSWORD in the '
                           'controller\'s environment')
        for seconds in ('timeout', 'wait'):
            if params.get(seconds) is not None and params[seconds] < 0:
                refuse(module, '%s is a number of seconds, 0 for none' % seconds)
        self.tool = params['wr745nctl_path'] or module.get_bin_path('wr745nctl', required=True)

    def read(self, *words, **kwargs):
        """A reading command; show_secrets=True has the router's key and
        PPPoE password in the document (for comparing, never for a result)."""
        options = ['--show-secrets'] if kwargs.get('show_secrets') else []
        return self.call(list(words), options)

    def change(self, *words, **kwargs):
        """A changing command, confirmed with --yes; `secret` is the new key or
        PPPoE password, `options` go before the address."""
        options = ['--yes'] + list(kwargs.get('options', ()))
        return self.call(list(words), options, secret=kwargs.get('secret'),
                         extra_seconds=kwargs.get('extra_seconds', 0))

    def call(self, words, options=(), secret=None, extra_seconds=0, limit=None):
        """Runs wr745nctl and returns its JSON document; raises RouterError
        when the command failed. The call may take `timeout` seconds and
        `extra_seconds` more (0: no limit), or `limit` when given."""
        if limit is None:
            limit = self.timeout + extra_seconds if self.timeout else 0
        argv = [self.tool, '--config', os.devnull, '--json', '--quiet',
                '--user=' + self.user, '--timeout=%d' % limit] + list(options)
        private = None
        try:
            if secret is not None:
                # mkdtemp makes the directory readable by its owner alone.
                private = tempfile.mkdtemp(prefix='wr745n-ansible-')
                secret_file = os.path.join(private, 'secret')
                _write_private(secret_file, secret)
                argv.append('--secret-file=' + secret_file)
            argv += ['--', self.address] + list(words)
            environment = dict(os.environ)
            environment['WR745N_PASSWORD'] = self.password
            environment.pop('WR745N_SECRET', None)
            # wr745nctl bounds the call itself; this only guards against a
            # tool that never returns.
            run = subprocess.run(argv, env=environment, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 timeout=limit + 30 if limit else None, check=False)
        except subprocess.TimeoutExpired:
            raise RouterError(TIMED_OUT, 'wr745nctl did not return within %d s' % (limit + 30))
        except OSError as error:
            raise RouterError(PLUGIN_NOT_LOADED, 'cannot run %s: %s' % (self.tool, error))
        finally:
            if private is not None:
                shutil.rmtree(private, ignore_errors=True)
        return self._document(run)

    def _document(self, run):
        stderr = run.stderr.decode('utf-8', 'replace')
        document = None
        for line in run.stdout.decode('utf-8', 'replace').splitlines():
            try:
                document = json.loads(line)
            except ValueError:
                continue
        if run.returncode == 0 and isinstance(document, dict):
            return document
        if run.returncode == 2:
            raise RouterError(USAGE_ERROR, 'wr745nctl refused the command: ' + _tool_message(stderr))
        if run.returncode == 3:
            raise RouterError(PLUGIN_NOT_LOADED, _tool_message(stderr))
        if isinstance(document, dict) and isinstance(document.get('error'), dict):
            error = document['error']
            raise RouterError(error.get('kind', FAILED), error.get('message', ''), document)
        raise RouterError(FAILED, 'wr745nctl exited with status %d: %s'
                          % (run.returncode, _tool_message(stderr)))

    def apply(self, steps, reread, wait):
        """Sends the steps in order; after each that restarts the router,
        wr745nctl waits (--wait) until the router has gone down and answers
        again, at most `wait` seconds. Then reads the router again
        (`reread()`) and goes on only when the step took. Returns the last
        read; raises StepFailed."""
        sent = []
        now = None
        for step in steps:
            waits = ['--wait=%d' % wait] if step.reboots else []
            try:
                self.change(*step.words, secret=step.secret, options=waits,
                            extra_seconds=wait if step.reboots else 0)
            except RouterError as error:
                # A change that went through keeps its sentence (message)
                # when the wait for the restart after it failed.
                if 'message' in error.document:
                    sent.append(step.setting)
                raise StepFailed(error.outcome, 'changing %s: %s' % (step.setting, error.message), sent)
            sent.append(step.setting)
            try:
                now = reread()
                shown = step.verify(now)
            except RouterError as error:
                raise StepFailed(error.outcome, 'changing %s: %s' % (step.setting, error.message), sent)
            if shown is not None:
                raise StepFailed(FAILED, '%s was sent, but the router reads back %s'
                                 % (step.setting, shown), sent)
        return now

    def fail(self, error, **extra):
        """Ends the module with the failure, its outcome named first."""
        self.module.fail_json(msg='%s: %s' % (error.outcome, error.message), outcome=error.outcome, **extra)


def converge(module, read, plan, view, report, problems=()):
    """A module that brings settings to the state its task gives: refuses a
    task with `problems` (why its options cannot be sent; None for none)
    before the router is contacted, reads the router (`read(router)`,
    secrets included, for comparing only), plans the steps (`plan(params,
    now, warn)`, ValueError for a state it cannot reach), shows the
    difference (`view(state, secret_changes)`, never a secret) and, unless
    in check mode, applies the steps. `report(state)` gives the result's
    members for the settings as they end up."""
    found = [problem for problem in problems if problem]
    if found:
        refuse(module, '; '.join(found), changes=[])
    router = Router(module)
    try:
        now = read(router)
        steps = plan(module.params, now, module.warn)
    except RouterError as error:
        router.fail(error, changes=[])
    except ValueError as error:
        refuse(module, str(error), changes=[])
    after = dict(now)
    for step in steps:
        after.update(step.effect)
    changes = [step.setting for step in steps]
    result = dict(changed=bool(steps), changes=changes,
                  diff=dict(before=view(now, False),
                            after=view(after, any(step.secret_changes for step in steps))))
    if steps and not module.check_mode:
        try:
            after = router.apply(steps, lambda: read(router), module.params['wait'])
        except StepFailed as error:
            router.fail(error, changed=bool(error.sent), changes=error.sent)
    result.update(report(after))
    module.exit_json(**result)
