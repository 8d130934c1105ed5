# Copyright: 2026 Zolvex
"""Every setting of the router, into a backup file on the controller."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: wr745n_backup
short_description: Back up every setting of a TL-WR745N router into a file
description:
  - Reads every setting the plug-in can read (model, versions, wireless network with its
    security and key, WAN connection with its addresses and PPPoE account and password) into
    one JSON document, as C(wr745nctl backup) writes it, at I(dest) on the controller.
  - The file holds the wireless key and the PPPoE password in clear, so it is written readable
    by its owner alone (mode 0600), through a temporary file renamed into place.
  - When I(dest) holds a backup of the same settings already (whenever it was taken), it is
    left as it is and the task reports no change.
  - M(zolvex.wr745n.wr745n_restore) writes a backup back.
version_added: 1.0.0
author: Zolvex WR745N team
extends_documentation_fragment:
  - zolvex.wr745n.connection
options:
  dest:
    description:
      - The backup file on the controller. Its directory must exist.
    type: path
    required: true
attributes:
  check_mode:
    support: full
    description: Reads the router and reports whether the file would change; writes nothing.
  diff_mode:
    support: full
    description: The settings in the file before and after; the key and the PPPoE password as C((hidden)) or C((hidden, changes)).
'''

EXAMPLES = r'''
- name: One backup per router
  zolvex.wr745n.wr745n_backup:
    dest: "backups/{{ inventory_hostname }}.json"
  delegate_to: localhost
'''

RETURN = r'''
dest:
  description: The backup file.
  returned: always
  type: str
  sample: backups/192.0.2.17.json
taken_at:
  description: When the settings in the file were read (UTC).
  returned: success
  type: str
  sample: "2026-12-24T10:00:00Z"
not_restorable:
  description: The settings of the file that a restore cannot write back, and why.
  returned: success
  type: list
  elements: dict
  sample: [{setting: wan_addresses, reason: "the plug-in sends a static connection with the addresses the router holds"}]
outcome:
  description: On failure, the outcome that C(msg) starts with.
  returned: failure
  type: str
  sample: timed-out
'''

import json
import os
import shutil
import stat
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zolvex.wr745n.plugins.module_utils.wr745nctl import (
    FAILED, Router, RouterError, hidden, module_options, refuse)

# The members of a backup that are secrets, as (section, member).
SECRETS = (('wireless', 'key'), ('wan', 'pppoe_password'))


def settings_of(document):
    """The document without the time it was taken: what tells two backups apart."""
    if not isinstance(document, dict):
        return None
    return dict((key, value) for key, value in document.items() if key != 'taken_at')


def view(document, other):
    """The document as a diff may show it: secrets only as whether they differ from `other`'s."""
    if not isinstance(document, dict):
        return {}
    shown = json.loads(json.dumps(document))
    for section, member in SECRETS:
        if isinstance(shown.get(section), dict) and member in shown[section]:
            mine = document[section][member]
            theirs = (other or {}).get(section, {}).get(member)
            shown[section][member] = hidden(mine != theirs)
    return shown


def read_json(path):
    try:
        with open(path, 'rb') as existing:
            return json.loads(existing.read().decode('utf-8'))
    except (OSError, ValueError):
        return None


def write_private(path, data):
    """Writes `data` to `path` with mode 0600, through a temporary file in the same directory
    renamed into place, so that no reader ever sees part of it or sees it with wider rights."""
    directory, name = os.path.split(os.path.abspath(path))
    descriptor, temporary = tempfile.mkstemp(prefix='.%s.' % name, dir=directory)
    try:
        with os.fdopen(descriptor, 'wb') as output:
            output.write(data)
            output.flush()
            os.fsync(output.fileno())
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


def main():
    module = AnsibleModule(argument_spec=module_options(dest=dict(type='path', required=True)),
                           supports_check_mode=True)
    dest = module.params['dest']
    if not os.path.isdir(os.path.dirname(os.path.abspath(dest))):
        refuse(module, 'the directory of %s does not exist' % dest, dest=dest)
    router = Router(module)
    private = tempfile.mkdtemp(prefix='wr745n-ansible-')
    try:
        taken = os.path.join(private, 'backup.json')
        router.call(['backup'], ['--output=' + taken])
        with open(taken, 'rb') as backup:
            data = backup.read()
    except RouterError as error:
        router.fail(error, dest=dest)
    finally:
        shutil.rmtree(private, ignore_errors=True)
    new = json.loads(data.decode('utf-8'))
    old = read_json(dest) if os.path.exists(dest) else None
    same = settings_of(old) == settings_of(new)
    private_mode = os.path.exists(dest) and not os.stat(dest).st_mode & (stat.S_IRWXG | stat.S_IRWXO)
    changed = not same or not private_mode
    if changed and not module.check_mode:
        try:
            if same:
                os.chmod(dest, 0o600)
            else:
                write_private(dest, data)
        except OSError as error:
            router.fail(RouterError(FAILED, 'cannot write %s: %s' % (dest, error)), dest=dest)
    kept = old if same else new
    module.exit_json(changed=changed, dest=dest, taken_at=kept.get('taken_at'),
                     not_restorable=kept.get('not_restorable', []),
                     diff=dict(before=view(settings_of(old), new), after=view(settings_of(new), old)))


if __name__ == '__main__':
    main()
