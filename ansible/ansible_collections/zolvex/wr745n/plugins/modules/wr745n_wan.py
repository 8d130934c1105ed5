# Copyright: 2026 Zolvex
"""The router's WAN connection type and PPPoE account as the play wants them."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: wr745n_wan
short_description: WAN connection type and PPPoE account of a TL-WR745N router as desired
description:
  - Brings the router's WAN connection type and PPPoE account to the state the task gives,
    changing only what differs; options left out stay as the router holds them.
  - The router sets a PPPoE account together with its password, and setting it makes the
    connection PPPoE. When the account or its password changes and I(type) is not C(pppoe),
    the module sets the connection type back afterwards (to I(type), or to the type the
    router had).
  - The router restarts after every change. The module waits until it has gone down and
    answers again, reads the setting back and goes on only when it took.
  - The PPPoE password is compared with the one the router holds without being shown; it is
    never part of a result or a diff.
  - A static connection is sent with the addresses the router holds; the addresses cannot be
    set.
version_added: 1.0.0
author: Zolvex WR745N team
extends_documentation_fragment:
  - zolvex.wr745n.connection
  - zolvex.wr745n.connection.changes
options:
  type:
    description:
      - The WAN connection type.
    type: str
    choices: [static, dynamic, pppoe]
  pppoe_account:
    description:
      - The PPPoE account name; spaces are kept, a comma is refused (the router's page splits
        its fields at commas, so it would read back cut short).
      - Default is the account the router holds, when only I(pppoe_password) is given.
    type: str
  pppoe_password:
    description:
      - The PPPoE password; spaces are kept, a comma is refused as in I(pppoe_account).
        Default is the password the router holds, when only I(pppoe_account) is given.
    type: str
attributes:
  diff_mode:
    support: full
    description: The settings before and after; the password as C((hidden)) or C((hidden, changes)).
'''

EXAMPLES = r'''
- name: PPPoE with the provider's account
  zolvex.wr745n.wr745n_wan:
    type: pppoe
    pppoe_account: "{{ inventory_hostname }}@isp.example"
    pppoe_password: "{{ vault_pppoe_password }}"
  delegate_to: localhost

- name: Address from the provider's DHCP server
  zolvex.wr745n.wr745n_wan:
    type: dynamic
  delegate_to: localhost
'''

RETURN = r'''
wan:
  description: The WAN settings after the task (in check mode, as they would be); never the password.
  returned: success
  type: dict
  contains:
    type:
      description: The connection type; C(unknown (N)) for a number the plug-in does not know.
      type: str
    pppoe_account:
      description: The PPPoE account name.
      type: str
  sample: {type: pppoe, pppoe_account: office@isp.example}
changes:
  description: The settings changed (in check mode, those that would be), in the order they were sent.
  returned: always
  type: list
  elements: str
  sample: [pppoe_account, type]
outcome:
  description: On failure, the outcome that C(msg) starts with.
  returned: failure
  type: str
  sample: unreachable
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zolvex.wr745n.plugins.module_utils.wr745nctl import (
    Step, converge, hidden, module_options, quoted_text_problem, secret_problem)

TYPES = ('static', 'dynamic', 'pppoe')


def read_wan(router):
    return router.read('wan', show_secrets=True)


def plan(params, now, warn):
    """The steps from the router's state `now` to the task's: the PPPoE
    account first, since setting it makes the connection PPPoE, then the
    connection type."""
    steps = []
    type_now = now['type']
    if params['pppoe_account'] is not None or params['pppoe_password'] is not None:
        account = now['pppoe_account'] if params['pppoe_account'] is None else params['pppoe_account']
        password = now['pppoe_password'] if params['pppoe_password'] is None else params['pppoe_password']
        if not account:
            raise ValueError('pppoe_account is needed: the router holds no PPPoE account')
        if (account, password) != (now['pppoe_account'], now['pppoe_password']):
            def verify(n):
                if n['pppoe_account'] != account:
                    return 'the account %s' % n['pppoe_account']
                if n['pppoe_password'] != password:
                    return 'another password'
                return None

            steps.append(Step('pppoe_account', ['wan', 'account', account],
                              dict(pppoe_account=account, type='pppoe'), verify,
                              secret=password, secret_changes=password != now['pppoe_password']))
            type_now = 'pppoe'
    wanted = params['type'] or now['type']
    if wanted not in TYPES:
        if type_now != now['type']:
            warn('the router showed the connection type %s, which cannot be set back after the '
                 'PPPoE account: it is PPPoE now' % now['type'])
    elif wanted != type_now:
        steps.append(Step('type', ['wan', 'type', wanted], dict(type=wanted),
                          lambda n: None if n['type'] == wanted else 'type %s' % n['type']))
    return steps


def view(state, password_changes):
    return dict(type=state['type'], pppoe_account=state['pppoe_account'],
                pppoe_password=hidden(password_changes))


def main():
    module = AnsibleModule(
        argument_spec=module_options(
            waits=True,
            type=dict(type='str', choices=list(TYPES)),
            pppoe_account=dict(type='str'),
            pppoe_password=dict(type='str', no_log=True),
        ),
        supports_check_mode=True,
    )
    params = module.params
    problems = [secret_problem('pppoe_password', params['pppoe_password']),
                quoted_text_problem('pppoe_account', params['pppoe_account']),
                quoted_text_problem('pppoe_password', params['pppoe_password'])]
    converge(module, read_wan, plan, view,
             lambda state: dict(wan=dict(type=state['type'], pppoe_account=state['pppoe_account'])),
             problems)


if __name__ == '__main__':
    main()
