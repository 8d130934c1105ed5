"""Names, keys, PPPoE accounts and passwords with spaces: the router holds
them as they were sent, and a second run finds them so and sends no form.
With a comma, which the router's pages cannot carry, they are refused."""

import unittest

import harness

ROUTER = '127.0.0.1'
KEY = ' pass phrase  1 '
PPPOE_PASSWORD = 'p w&d  '


class Spaces(unittest.TestCase):
    def test_texts_with_spaces_are_set_once_and_then_found_as_they_are(self):
        scratch = harness.Scratch(self)
        emulator = harness.Emulator(self, scratch, downtime_ms=1000)
        inventory = harness.inventory(scratch, {ROUTER: {}})
        secrets = scratch.json('secrets.json', {'wifi_key': KEY, 'pppoe_password': PPPOE_PASSWORD})
        playbook = harness.PLAYBOOKS + '/spaces.yml'

        first = harness.playbook(scratch, playbook, inventory, '-e', '@' + secrets)
        self.assertEqual(first.status, 0, first.text())
        self.assertEqual(first.stats()[ROUTER]['changed'], 2)
        wireless = harness.read_router(ROUTER, 'wifi')
        self.assertEqual((wireless['name'], wireless['key']), ('  Lab  Net ', KEY))
        wan = harness.read_router(ROUTER, 'wan')
        self.assertEqual((wan['type'], wan['pppoe_account'], wan['pppoe_password']),
                         ('pppoe', ' lab user ', PPPOE_PASSWORD))

        since = len(emulator.requests())
        second = harness.playbook(scratch, playbook, inventory, '-e', '@' + secrets)
        self.assertEqual(second.status, 0, second.text())
        self.assertEqual(second.stats()[ROUTER]['changed'], 0)
        self.assertEqual(emulator.changes(since), [])
        for secret in (KEY, PPPOE_PASSWORD):
            self.assertNotIn(secret, first.text() + second.text())

    def test_texts_with_a_comma_are_refused_before_the_router_is_contacted(self):
        scratch = harness.Scratch(self)
        emulator = harness.Emulator(self, scratch)
        # Inventory name, the text it gives, and how the refusal names it.
        cases = (
            ('name', {'wifi_name': 'Cafe, Bar'}, 'name'),
            ('key', {'wifi_key': 'pass,phrase-1'}, 'key'),
            ('account', {'pppoe_account': 'my,user'}, 'pppoe_account'),
            ('password', {'pppoe_password': 'pppoe,secret'}, 'pppoe_password'),
        )
        inventory = harness.inventory(scratch, dict(
            (name, dict(text, router_address=ROUTER)) for name, text, _ in cases))
        run = harness.playbook(scratch, harness.PLAYBOOKS + '/commas.yml', inventory)
        for name, text, shown in cases:
            with self.subTest(name):
                failure = run.failure(name)
                self.assertIsNotNone(failure, run.text())
                self.assertEqual(failure['outcome'], 'usage-error')
                self.assertIn('%s holds a comma' % shown, failure['msg'])
        self.assertNotIn('pass,phrase-1', run.text())
        self.assertNotIn('pppoe,secret', run.text())
        self.assertEqual(emulator.requests(), [])


if __name__ == '__main__':
    unittest.main(verbosity=2)
