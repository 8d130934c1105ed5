# Copyright: 2026 Zolvex
"""The router's wireless network as the play wants it."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: wr745n_wifi
short_description: Wireless network of a TL-WR745N router as desired
description:
  - Brings the router's wireless network to the state the task gives, changing only what
    differs, one setting at a time; options left out stay as the router holds them.
  - The router restarts after a change of the name, the channel, the security mode or the
    key. After each such change the module waits until the router has gone down and
    answers again, reads the setting back and goes on only when it took.
  - The key is compared with the one the router holds without being shown; it is never part
    of a result or a diff. The router's pages show no WEP key, so a WEP key is sent only
    when the security mode changes or with I(update_key=always).
  - The name and the key are read back as the router holds them, spaces included. A name
    or a WPA key with a comma is refused, since the router's page splits its fields at commas
    and the text would read back cut short, and the channel with the name.
version_added: 1.0.0
author: Zolvex WR745N team
extends_documentation_fragment:
  - zolvex.wr745n.connection
  - zolvex.wr745n.connection.changes
options:
  enabled:
    description:
      - Whether the wireless network is switched on.
      - The router takes a new name or channel only while the network is on. Switching it
        on comes before the other changes, switching it off after them.
    type: bool
  name:
    description:
      - The network name (SSID), 1 to 32 bytes in the router's code page (GBK), without
        a comma (the router's page would read it back otherwise). Spaces are kept.
    type: str
  channel:
    description:
      - The channel, 1 to 13.
    type: int
  security:
    description:
      - The security mode. C(psk1) is WPA with a pre-shared key, C(psk2) WPA2, C(psk3) WPA or
        WPA2 as the client chooses; C(wep) is WEP and C(none) an open network.
      - A change to any mode but C(none) needs I(key).
    type: str
    choices: [none, wep, psk1, psk2, psk3]
  key:
    description:
      - The pre-shared key or WEP key. For WPA 8 to 63 printable ASCII characters or 64
        hexadecimal digits; for WEP 5 or 13 ASCII characters or 10 or 26 hexadecimal digits.
      - Without I(security) the router's current mode is kept, which must not be C(none).
      - Unless I(security=wep), a comma is refused (the router's page splits its fields at
        commas, so a WPA key would read back cut short).
    type: str
  update_key:
    description:
      - C(on_change) sends the key only when it differs from the router's (a WEP key, which
        the router does not show, only with a change of mode). C(always) sends it on every
        run, and the task then always reports a change.
    type: str
    choices: [on_change, always]
    default: on_change
attributes:
  diff_mode:
    support: full
    description: The settings before and after; the key as C((hidden)) or C((hidden, changes)).
'''

EXAMPLES = r'''
- name: Office network, WPA2, on channel 11
  zolvex.wr745n.wr745n_wifi:
    name: Office-2
    channel: 11
    security: psk2
    key: "{{ vault_office_wifi_key }}"
  delegate_to: localhost

- name: Wireless off
  zolvex.wr745n.wr745n_wifi:
    enabled: false
  delegate_to: localhost
'''

RETURN = r'''
wifi:
  description: The wireless settings after the task (in check mode, as they would be); never the key.
  returned: success
  type: dict
  contains:
    enabled:
      description: Whether the network is on.
      type: bool
    name:
      description: The network name.
      type: str
    channel:
      description: The channel.
      type: int
    security:
      description: The security mode, C(unknown) for one the router shows but the plug-in does not know.
      type: str
  sample: {enabled: true, name: Office-2, channel: 11, security: psk2}
changes:
  description: The settings changed (in check mode, those that would be), in the order they were sent.
  returned: always
  type: list
  elements: str
  sample: [name, channel, security]
outcome:
  description: On failure, the outcome that C(msg) starts with.
  returned: failure
  type: str
  sample: credentials-refused
'''

import string

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zolvex.wr745n.plugins.module_utils.wr745nctl import (
    Step, converge, hidden, module_options, quoted_text_problem, secret_problem)

WPA_MODES = ('psk1', 'psk2', 'psk3')
SETTINGS = ('enabled', 'name', 'channel', 'security')


def name_problem(name):
    comma = quoted_text_problem('name', name)
    if comma:
        return comma
    size = len(name.encode('gbk', 'replace'))
    if not 1 <= size <= 32:
        return 'a network name has 1 to 32 bytes, not %d' % size
    return None


def key_problem(security, key):
    printable = all(' ' <= c <= '~' for c in key)
    hexadecimal = all(c in string.hexdigits for c in key)
    if security in WPA_MODES:
        if not ((len(key) == 64 and hexadecimal) or (8 <= len(key) <= 63 and printable)):
            return 'a WPA key has 8 to 63 printable ASCII characters or 64 hexadecimal digits'
    elif security == 'wep':
        if not ((len(key) in (10, 26) and hexadecimal) or (len(key) in (5, 13) and printable)):
            return 'a WEP key has 5 or 13 ASCII characters or 10 or 26 hexadecimal digits'
    return None


def read_wifi(router):
    return router.read('wifi', show_secrets=True)


def switch(on):
    word, other = ('on', 'off') if on else ('off', 'on')
    return Step('enabled', ['wifi', word], dict(enabled=on),
                lambda now: None if now['enabled'] == on else other, reboots=False)


def plan(params, now, warn):
    """The steps from the router's state `now` to the task's, in the order
    the router takes them: switched on first, off last, since the router
    takes a name or channel only while the network is on."""
    steps = []
    switch_on = params['enabled'] is True and not now['enabled']
    if switch_on:
        steps.append(switch(True))
    for setting in ('name', 'channel'):
        wanted = params[setting]
        if wanted is None or wanted == now[setting]:
            continue
        if not (now['enabled'] or switch_on):
            raise ValueError('the wireless network is off, and the router takes a %s only while it '
                             'is on: give enabled=true as well' % setting)
        steps.append(Step(setting, ['wifi', setting, str(wanted)], {setting: wanted},
                          lambda n, s=setting, w=wanted: None if n[s] == w else '%s %s' % (s, n[s])))
    security = security_step(params, now, warn)
    if security is not None:
        steps.append(security)
    if params['enabled'] is False and now['enabled']:
        steps.append(switch(False))
    return steps


def security_step(params, now, warn):
    wanted, key = params['security'], params['key']
    mode = wanted or now['security']
    if key is not None and mode == 'none':
        if wanted is None:
            raise ValueError('the router has no wireless security, so there is no key to set: '
                             'give security as well')
        warn('key is not used with security=none')
        key = None
    if key is not None and mode not in WPA_MODES + ('wep',):
        raise ValueError('the router shows a security mode the plug-in does not know: give security '
                         'with the key')
    if key is not None:
        problem = key_problem(mode, key)
        if problem:
            raise ValueError(problem)
    if wanted is not None and wanted != now['security']:
        if wanted != 'none' and key is None:
            raise ValueError('key is needed to change the security mode to %s' % wanted)
    elif key is None:
        return None
    elif params['update_key'] != 'always':
        if mode == 'wep':
            warn('the router does not show its WEP key, so it was not compared: give '
                 'update_key=always to send it')
            return None
        if key == now['key']:
            return None

    def verify(n):
        if n['security'] != mode:
            return 'security %s' % n['security']
        if mode in WPA_MODES and n['key'] != key:
            return 'another key'
        return None

    return Step('security', ['wifi', 'security', mode], dict(security=mode), verify, secret=key,
                secret_changes=key is not None)


def view(state, key_changes):
    shown = dict((setting, state[setting]) for setting in SETTINGS)
    shown['key'] = hidden(key_changes)
    return shown


def main():
    module = AnsibleModule(
        argument_spec=module_options(
            waits=True,
            enabled=dict(type='bool'),
            name=dict(type='str'),
            channel=dict(type='int'),
            security=dict(type='str', choices=['none', 'wep', 'psk1', 'psk2', 'psk3']),
            key=dict(type='str', no_log=True),
            update_key=dict(type='str', choices=['on_change', 'always'], default='on_change'),
        ),
        supports_check_mode=True,
    )
    params = module.params
    problems = [secret_problem('key', params['key'])]
    # A WEP key stands after every field read from the security page.
    if params['security'] != 'wep':
        problems.append(quoted_text_problem('key', params['key']))
    if params['name'] is not None:
        problems.append(name_problem(params['name']))
    if params['channel'] is not None and not 1 <= params['channel'] <= 13:
        problems.append('the channel is 1 to 13, not %d' % params['channel'])
    converge(module, read_wifi, plan, view,
             lambda state: dict(wifi=dict((setting, state[setting]) for setting in SETTINGS)),
             problems)


if __name__ == '__main__':
    main()
