# Copyright: 2026 Zolvex
"""Reboots the router, and waits until it is back."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: wr745n_reboot
short_description: Reboot a TL-WR745N router and wait until it is back
description:
  - Reboots the router. With I(wait) (the default) the module returns once the router has
    stopped answering its start page and answers it again, at most I(wait) seconds after
    the reboot was accepted, and fails when it is not back by then.
  - A reboot is always a change.
version_added: 1.0.0
author: Zolvex WR745N team
extends_documentation_fragment:
  - zolvex.wr745n.connection
options:
  wait:
    description:
      - Seconds that the router may take to go down and answer again. C(0) returns as soon as
        the router has taken the reboot.
    type: int
    default: 90
attributes:
  check_mode:
    support: full
    description: Reports the reboot that would be made; sends nothing.
  diff_mode:
    support: none
'''

EXAMPLES = r'''
- name: Reboot, and go on once the router answers again
  zolvex.wr745n.wr745n_reboot:
    wait: 120
  delegate_to: localhost
'''

RETURN = r'''
answers_again_after:
  description: Seconds from the reboot until the router answered again.
  returned: success, when waited for
  type: float
  sample: 41.5
outcome:
  description: On failure, the outcome that C(msg) starts with (C(unreachable) when the router is not back in time).
  returned: failure
  type: str
  sample: unreachable
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zolvex.wr745n.plugins.module_utils.wr745nctl import Router, RouterError, module_options


def main():
    module = AnsibleModule(argument_spec=module_options(waits=True),
                           supports_check_mode=True)
    router = Router(module)
    wait = module.params['wait']
    if module.check_mode:
        module.exit_json(changed=True)
    options = ['--wait=%d' % wait] if wait else []
    try:
        document = router.change('reboot', options=options, extra_seconds=wait)
    except RouterError as error:
        router.fail(error)
    result = dict(changed=True)
    if 'answers_again_after' in document:
        result['answers_again_after'] = document['answers_again_after']
    module.exit_json(**result)


if __name__ == '__main__':
    main()
