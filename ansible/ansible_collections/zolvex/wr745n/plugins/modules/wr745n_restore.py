# Copyright: 2026 Zolvex
"""Writes a backup back to the router: only what differs, each change checked."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: wr745n_restore
short_description: Write a backup back to a TL-WR745N router
description:
  - Compares the backup in I(src) (from M(zolvex.wr745n.wr745n_backup) or C(wr745nctl backup))
    with what the router holds and writes back only what differs, one setting at a time, as
    C(wr745nctl restore) does, in an order that keeps the router reachable. After each change
    the router restarts; the module waits until it answers again, reads the value back and
    goes on only when it matches.
  - The task fails when C(wr745nctl restore) does, that is when a setting could not be written
    back or was not attempted, and when the file holds a setting that cannot be written back (a
    WEP key, which the router does not show; a static connection with other addresses than the
    router holds, which would become its static ones) and the router holds another value.
  - The WAN addresses and DNS servers of a dynamic or PPPoE backup come from the line. When they
    differ their row is C(from-the-line), which fails nothing and comes as a warning.
  - Keys and passwords are shown as C(***) in the result and the diff.
version_added: 1.0.0
author: Zolvex WR745N team
extends_documentation_fragment:
  - zolvex.wr745n.connection
options:
  src:
    description:
      - The backup file on the controller.
    type: path
    required: true
  wait:
    description:
      - Seconds that the router may take after each change to go down for its restart and
        answer again. The restore may take I(timeout) and this long for each of its at most
        six changes.
    type: int
    default: 90
attributes:
  check_mode:
    support: full
    description: Reads the router and reports the settings that would be written; sends no form.
  diff_mode:
    support: full
    description: Each setting that differs, as the router holds it and as the file has it.
'''

EXAMPLES = r'''
- name: Settings back as in the backup
  zolvex.wr745n.wr745n_restore:
    src: "backups/{{ inventory_hostname }}.json"
  delegate_to: localhost
'''

RETURN = r'''
settings:
  description:
    - One row per setting as C(wr745nctl restore) reports it, in the order the restore goes
      through them; C(result) is C(unchanged), C(would-apply) (check mode), C(applied), C(failed),
      C(not-attempted), C(not-restorable), C(from-the-line) or C(interrupted), C(detail) says
      why.
  returned: when the router could be read
  type: list
  elements: dict
  sample: [{setting: channel, file: "6", router: "3", result: applied, detail: read back as in the file}]
outcome:
  description: On failure, the outcome that C(msg) starts with.
  returned: failure
  type: str
  sample: failed
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zolvex.wr745n.plugins.module_utils.wr745nctl import (
    Router, RouterError, module_options, refuse)

# Settings of which at most this many restart the router when written.
RESTARTING_SETTINGS = 6
# Rows as in the backup, or as the line gives them.
FINE_RESULTS = ('unchanged', 'applied', 'would-apply', 'from-the-line')


def main():
    module = AnsibleModule(
        argument_spec=module_options(waits=True, src=dict(type='path', required=True)),
        supports_check_mode=True,
    )
    src, wait = module.params['src'], module.params['wait']
    if not os.path.isfile(src):
        refuse(module, 'no backup file %s' % src, settings=[])
    router = Router(module)
    failure = None
    try:
        if module.check_mode:
            document = router.call(['restore', src], ['--dry-run'])
        else:
            document = router.change('restore', src, options=['--wait=%d' % wait],
                                     extra_seconds=RESTARTING_SETTINGS * wait)
    except RouterError as error:
        if 'settings' not in error.document:
            router.fail(error, settings=[])
        document, failure = error.document, error
    rows = document['settings']
    changed = any(row['result'] in ('applied', 'would-apply') for row in rows)
    differing = [row for row in rows if row['result'] != 'unchanged']
    diff = dict(before=dict((row['setting'], row['router']) for row in differing),
                after=dict((row['setting'], row['file'] if row['file'] != row['router']
                            else row['file'] + ' (differs)') for row in differing))
    for row in rows:
        if row['result'] == 'from-the-line':
            module.warn('%s: %s' % (row['setting'], row['detail']))
    if failure is not None:
        problems = [row for row in rows if row['result'] not in FINE_RESULTS]
        if problems:
            failure = RouterError(failure.outcome, '; '.join(
                '%s %s: %s' % (row['setting'], row['result'], row['detail']) for row in problems))
        router.fail(failure, changed=changed, settings=rows, diff=diff)
    module.exit_json(changed=changed, settings=rows, diff=diff)

if __name__ == '__main__':
    main()
