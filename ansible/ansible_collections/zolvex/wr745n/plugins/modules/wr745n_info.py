# Copyright: 2026 Zolvex
"""What the router shows: model, versions, wireless, WAN, attached hosts."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: wr745n_info
short_description: Facts of a TL-WR745N router
description:
  - Checks that the device is a TL-WR745N and reads its firmware and hardware versions, its
    wireless network, its WAN side and the hosts that hold a DHCP lease, into the fact
    C(wr745n).
  - The wireless key and the PPPoE password are read only with I(show_secrets), and then go
    into the result's C(secrets), never into the facts (which a fact cache may keep). The
    result is then hidden from the output as with C(no_log); a registered result holds it.
  - The network name, the key and the PPPoE account and password are read as the router
    holds them, spaces included; the other texts (the versions, for one) as its pages show
    them, without spaces.
version_added: 1.0.0
author: Zolvex WR745N team
extends_documentation_fragment:
  - zolvex.wr745n.connection
options:
  gather:
    description:
      - What to read. C(device) is the model check and the versions; C(all) is everything.
    type: list
    elements: str
    choices: [all, device, wireless, wan, hosts]
    default: [all]
  show_secrets:
    description:
      - Also read the wireless key and the PPPoE password (of what I(gather) reads) into
        C(secrets), and hide the task's result from the output.
    type: bool
    default: false
attributes:
  check_mode:
    support: full
    description: Reads only, in check mode as otherwise.
  diff_mode:
    support: none
'''

EXAMPLES = r'''
- name: Read the router
  zolvex.wr745n.wr745n_info:
  delegate_to: localhost

- name: Firmware of every router
  ansible.builtin.debug:
    msg: "{{ inventory_hostname }} runs {{ wr745n.firmware }}"

- name: The PPPoE password, for a vault
  zolvex.wr745n.wr745n_info:
    gather: [wan]
    show_secrets: true
  delegate_to: localhost
  register: router
'''

RETURN = r'''
ansible_facts:
  description: Facts of the router.
  returned: success
  type: dict
  contains:
    wr745n:
      description: What the router shows; the members of what I(gather) reads.
      type: dict
      contains:
        model:
          description: C(TL-WR745N).
          type: str
        firmware:
          description: The firmware version, as the router's page shows it (without spaces).
          type: str
        hardware:
          description: The hardware version.
          type: str
        wireless:
          description: C(enabled), C(name), C(channel) and C(security) (C(none), C(wep), C(psk1), C(psk2), C(psk3) or C(unknown)).
          type: dict
        wan:
          description: C(link_up), C(type) (C(static), C(dynamic), C(pppoe)), C(ip), C(mask), C(gateway), C(dns1), C(dns2) and C(pppoe_account).
          type: dict
        hosts:
          description: The hosts holding a DHCP lease, each with C(ip), C(mac), C(name) and C(connection) (C(wireless) or C(unknown)).
          type: list
          elements: dict
  sample:
    wr745n:
      model: TL-WR745N
      firmware: 3.13.2Build130415Rel.51342n
      hardware: WR745Nv100000000
      wireless: {enabled: true, name: Office, channel: 6, security: psk3}
      wan: {link_up: true, type: dynamic, ip: 100.64.10.2, mask: 255.255.255.0, gateway: 100.64.10.1,
            dns1: 100.64.0.53, dns2: 100.64.0.54, pppoe_account: user@isp}
      hosts: [{ip: 192.168.1.100, mac: 00-1A-2B-3C-4D-01, name: laptop, connection: wireless}]
secrets:
  description: The wireless key (C(wireless_key)) and the PPPoE password (C(pppoe_password)), as far as I(gather) reads them.
  returned: with show_secrets
  type: dict
outcome:
  description: On failure, the outcome that C(msg) starts with.
  returned: failure
  type: str
  sample: other-model
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zolvex.wr745n.plugins.module_utils.wr745nctl import Router, RouterError, module_options

PARTS = ('device', 'wireless', 'wan', 'hosts')


def main():
    module = AnsibleModule(
        argument_spec=module_options(
            gather=dict(type='list', elements='str', default=['all'], choices=['all'] + list(PARTS)),
            show_secrets=dict(type='bool', default=False),
        ),
        supports_check_mode=True,
    )
    gather = module.params['gather']
    parts = PARTS if 'all' in gather else [part for part in PARTS if part in gather]
    show = module.params['show_secrets']
    router = Router(module)
    facts, secrets = {}, {}
    try:
        if 'device' in parts:
            document = router.read('info')
            facts.update((key, document[key]) for key in ('model', 'firmware', 'hardware'))
        if 'wireless' in parts:
            document = router.read('wifi', show_secrets=show)
            facts['wireless'] = dict((key, document[key]) for key in ('enabled', 'name', 'channel', 'security'))
            if show:
                secrets['wireless_key'] = document['key']
        if 'wan' in parts:
            document = router.read('wan', show_secrets=show)
            facts['wan'] = dict((key, document[key]) for key in (
                'link_up', 'type', 'ip', 'mask', 'gateway', 'dns1', 'dns2', 'pppoe_account'))
            if show:
                secrets['pppoe_password'] = document['pppoe_password']
        if 'hosts' in parts:
            facts['hosts'] = router.read('hosts')['hosts']
    except RouterError as error:
        router.fail(error)
    result = dict(changed=False, ansible_facts=dict(wr745n=facts))
    if show:
        result['secrets'] = secrets
    module.exit_json(**result)


if __name__ == '__main__':
    main()
