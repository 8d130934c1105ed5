"""A failed call names its outcome first in msg, and in outcome, and holds
up no other router of the play."""

import unittest

import harness

# Inventory name, its variables, and the outcome (None: it answers).
CASES = (
    ('answering', {'router_address': '127.0.1.2'}, None),
    ('refusing', {'router_address': '127.0.1.1', 'wr745n_password': 'not-the-admin-pw'},
     'credentials-refused'),
    ('absent', {'router_address': '127.0.2.1'}, 'unreachable'),
    ('other', {'router_address': '127.0.0.1'}, 'other-model'),
    ('slow', {'router_address': '127.0.0.1', 'call_timeout': 1}, 'timed-out'),
)


class Outcomes(unittest.TestCase):
    def test_each_failure_names_its_outcome(self):
        scratch = harness.Scratch(self)
        harness.Emulator(self, scratch, routers=2, name='routers')
        # One router alone listens on 127.0.0.1: another model, answering
        # every request after 1.5 s.
        harness.Emulator(self, scratch, latency_ms=1500, state={'model': 'TL-WR740N'}, name='other-model')
        inventory = harness.inventory(scratch, dict((name, variables) for name, variables, _ in CASES))
        run = harness.playbook(scratch, harness.PLAYBOOKS + '/outcomes.yml', inventory)
        for name, _, outcome in CASES:
            with self.subTest(name):
                failure = run.failure(name)
                if outcome is None:
                    self.assertIsNone(failure)
                    self.assertEqual(run.results(name)[0]['ansible_facts']['wr745n']['model'], 'TL-WR745N')
                    continue
                self.assertEqual(failure['outcome'], outcome)
                self.assertTrue(failure['msg'].startswith(outcome + ': '), failure['msg'])


if __name__ == '__main__':
    unittest.main(verbosity=2)
