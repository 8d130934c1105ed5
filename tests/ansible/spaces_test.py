"""Names, keys, PPPoE accounts and passwords with spaces: the router holds
them as they were sent, and a second run finds them so and sends no form."""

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


if __name__ == '__main__':
    unittest.main(verbosity=2)
