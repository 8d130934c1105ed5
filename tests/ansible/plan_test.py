"""What wr745n_wifi and wr745n_wan would send, in which order, from a
router's state and a task's options; and which tasks they refuse before
contacting the router. The plans as the modules make them, without a
router: the playbook tests show that the plans are carried out."""

import sys
import unittest

import harness

sys.path.insert(0, harness.COLLECTIONS)
# pylint: disable=wrong-import-position
from ansible_collections.zolvex.wr745n.plugins.modules import wr745n_wan, wr745n_wifi  # noqa: E402

WIFI_NOW = {'enabled': True, 'name': 'Office', 'channel': 6, 'security': 'psk3', 'key': 'correct-horse'}
WIFI_OPTIONS = {'enabled': None, 'name': None, 'channel': None, 'security': None, 'key': None,
                'update_key': 'on_change'}
WAN_NOW = {'type': 'dynamic', 'pppoe_account': 'user@isp', 'pppoe_password': 'isp-secret'}
WAN_OPTIONS = {'type': None, 'pppoe_account': None, 'pppoe_password': None}

# (what, options, the router's state where it differs, the commands with
# the secret each sends, or the start of the refusal; warnings expected)
WIFI_CASES = (
    ('nothing asked', {}, {}, [], 0),
    ('all as the router has it', {'enabled': True, 'name': 'Office', 'channel': 6, 'security': 'psk3',
                                  'key': 'correct-horse'}, {}, [], 0),
    ('a name while the network is off', {'name': 'Lab'}, {'enabled': False},
     'the wireless network is off', 0),
    ('switched on before the name', {'enabled': True, 'name': 'Lab'}, {'enabled': False},
     [('wifi on', None), ('wifi name Lab', None)], 0),
    ('switched off after the name and channel', {'enabled': False, 'name': 'Lab', 'channel': 3}, {},
     [('wifi name Lab', None), ('wifi channel 3', None), ('wifi off', None)], 0),
    ('a new mode without a key', {'security': 'psk2'}, {}, 'key is needed', 0),
    ('another key, the mode kept', {'key': 'new-key-123'}, {}, [('wifi security psk3', 'new-key-123')], 0),
    ('the same key, always sent', {'key': 'correct-horse', 'update_key': 'always'}, {},
     [('wifi security psk3', 'correct-horse')], 0),
    ('a WEP key, which no page shows', {'key': '0123456789'}, {'security': 'wep'}, [], 1),
    ('a WEP key with a change of mode', {'security': 'wep', 'key': '0123456789'}, {},
     [('wifi security wep', '0123456789')], 0),
    ('a key with spaces, read back as the router holds it', {'key': ' correct  horse '}, {},
     [('wifi security psk3', ' correct  horse ')], 0),
    ('the same key with spaces', {'key': ' pass phrase '}, {'key': ' pass phrase '}, [], 0),
    ('a WPA key of 64 hexadecimal digits', {'key': 'a' * 64}, {}, [('wifi security psk3', 'a' * 64)], 0),
    ('a WPA key of 64 other characters', {'key': 'g' * 64}, {}, 'a WPA key has 8 to 63', 0),
    ('a WPA key too short', {'key': 'short'}, {}, 'a WPA key has 8 to 63', 0),
    ('a WEP key of another length', {'security': 'wep', 'key': 'abcdef'}, {}, 'a WEP key has 5 or 13', 0),
    ('security off, the key ignored', {'security': 'none', 'key': 'correct-horse'}, {},
     [('wifi security none', None)], 1),
    ('a key for a network without security', {'key': 'new-key-123'}, {'security': 'none'},
     'the router has no wireless security', 0),
)

WAN_CASES = (
    ('the type alone', {'type': 'pppoe'}, {}, [('wan type pppoe', None)], 0),
    ('a new password, the type put back', {'pppoe_password': 'new-pppoe'}, {},
     [('wan account user@isp', 'new-pppoe'), ('wan type dynamic', None)], 0),
    ('a new account on PPPoE', {'type': 'pppoe', 'pppoe_account': 'lab@isp'}, {},
     [('wan account lab@isp', 'isp-secret')], 0),
    ('all as the router has it', {'type': 'dynamic', 'pppoe_account': 'user@isp',
                                  'pppoe_password': 'isp-secret'}, {}, [], 0),
    ('an account and password with spaces', {'pppoe_account': ' lab user ', 'pppoe_password': 'p w&d '}, {},
     [('wan account  lab user ', 'p w&d '), ('wan type dynamic', None)], 0),
    ('the same account with spaces', {'pppoe_account': ' lab user '}, {'pppoe_account': ' lab user '}, [], 0),
    ('a password for no account', {'pppoe_password': 'new-pppoe'}, {'pppoe_account': ''},
     'pppoe_account is needed', 0),
    ('an unknown type not put back', {'pppoe_password': 'new-pppoe'}, {'type': 'unknown (7)'},
     [('wan account user@isp', 'new-pppoe')], 1),
)


class Plans(unittest.TestCase):
    def check(self, module, options, now, cases):
        for what, given, differs, expected, warnings_expected in cases:
            with self.subTest(what):
                params = dict(options, **given)
                state = dict(now, **differs)
                warnings = []
                if isinstance(expected, str):
                    with self.assertRaises(ValueError) as refused:
                        module.plan(params, state, warnings.append)
                    self.assertTrue(str(refused.exception).startswith(expected), str(refused.exception))
                    continue
                steps = module.plan(params, state, warnings.append)
                self.assertEqual([(' '.join(step.words), step.secret) for step in steps], expected)
                self.assertEqual(len(warnings), warnings_expected, warnings)
                # Each step reads back as it should once applied, and
                # not before (unless it sends what the router holds).
                current = state
                for step in steps:
                    after = dict(current, **step.effect)
                    for secret in ('key', 'pppoe_password'):
                        if step.secret is not None and secret in after:
                            after[secret] = step.secret
                    self.assertIsNone(step.verify(after), step.words)
                    if after != current:
                        self.assertIsNotNone(step.verify(current), step.words)
                    current = after

    def test_wireless(self):
        self.check(wr745n_wifi, WIFI_OPTIONS, WIFI_NOW, WIFI_CASES)

    def test_network_names(self):
        # Spaces read back as the router holds them; a comma splits the
        # page's fields, so the name would read back cut short.
        for name, refusal in (('  Cafe  Guest ', None), ('Cafe,Guest', 'name holds a comma'),
                              ('', 'a network name has 1 to 32'), ('x' * 33, 'a network name has 1 to 32')):
            with self.subTest(name):
                problem = wr745n_wifi.name_problem(name)
                if refusal is None:
                    self.assertIsNone(problem)
                else:
                    self.assertTrue(problem.startswith(refusal), problem)

    def test_wan(self):
        self.check(wr745n_wan, WAN_OPTIONS, WAN_NOW, WAN_CASES)


if __name__ == '__main__':
    unittest.main(verbosity=2)
