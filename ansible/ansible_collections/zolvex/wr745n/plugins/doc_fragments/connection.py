# Copyright: 2026 Zolvex
"""The options and notes that every module of the collection shares
(DOCUMENTATION), and those of the modules that bring settings to a desired
state (CHANGES)."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
options:
  address:
    description:
      - The router's host name or dotted IPv4 address; the router is reached on port 80.
      - Default is the inventory host's name (C(inventory_hostname)).
    type: str
  user:
    description:
      - The administrator's user name.
    type: str
    default: admin
  password:
    description:
      - The administrator's password.
      - Default is the environment variable C(WR745N_PASSWORD) on the controller.
      - It reaches C(wr745nctl) through its environment, never on its command line,
        and is never part of a result.
    type: str
  wr745nctl_path:
    description:
      - Where C(wr745nctl) is. Default is the first C(wr745nctl) on the controller's C(PATH).
    type: path
  timeout:
    description:
      - Seconds that one call of C(wr745nctl) may take before it is given up with the
        outcome C(timed-out); the waits for the router's restart after a change come on
        top. C(0) sets no limit.
    type: int
    default: 120
notes:
  - "The modules run on the controller and drive C(wr745nctl --json) there: use them with
    C(connection: local) or C(delegate_to: localhost)."
  - Every failure has a C(msg) that starts with its outcome, which the result also holds
    as C(outcome), one of C(unreachable), C(credentials-refused), C(other-model),
    C(http-error), C(timed-out), C(failed), C(usage-error) (the module or C(wr745nctl)
    refused the task before asking the router) and C(plugin-not-loaded) (C(wr745nctl)
    could not be run or could not load the plug-in).
  - Set the router password for every module of a play at once with
    C(module_defaults) and the group C(group/zolvex.wr745n.wr745n).
requirements:
  - C(wr745nctl) on the controller (Debian package C(wr745n-tools)).
'''

    CHANGES = r'''
options:
  wait:
    description:
      - Seconds that the router may take after a change to go down for its restart and
        answer again. C(wr745nctl --wait) waits, which also sees the restart of a router
        that takes connections while it restarts and answers them late.
    type: int
    default: 90
attributes:
  check_mode:
    support: full
    description: Reads the router and reports what would change; sends no form.
'''
