"""wr745n_reboot returns once the router is back, fails when it is not back
in time, and in check mode sends nothing."""

import unittest

import harness

DOWNTIME_SECONDS = 2
BACK_IN_TIME = '127.0.1.1'
NOT_BACK_IN_TIME = '127.0.1.2'


class Reboot(unittest.TestCase):
    def test_reboot_waits_for_the_router(self):
        scratch = harness.Scratch(self)
        emulator = harness.Emulator(self, scratch, routers=2, downtime_ms=DOWNTIME_SECONDS * 1000)
        inventory = harness.inventory(scratch, {BACK_IN_TIME: {'reboot_wait': 30},
                                                NOT_BACK_IN_TIME: {'reboot_wait': 1}})
        check = harness.playbook(scratch, harness.PLAYBOOKS + '/reboot.yml', inventory, '--check')
        self.assertEqual([host['changed'] for host in check.stats().values()], [1, 1])
        self.assertEqual(emulator.requests(), [])

        run = harness.playbook(scratch, harness.PLAYBOOKS + '/reboot.yml', inventory)
        back = run.results(BACK_IN_TIME)[0]
        self.assertEqual(back['status'], 'ok', back)
        self.assertTrue(back['changed'])
        self.assertGreaterEqual(back['answers_again_after'], DOWNTIME_SECONDS - 0.5)
        failure = run.failure(NOT_BACK_IN_TIME)
        self.assertEqual(failure['outcome'], 'unreachable', failure)
        self.assertIn('has not answered again within 1 s', failure['msg'])
        self.assertEqual([line.split(' ')[1].split('?')[0] for line in emulator.changes()],
                         ['/userRpm/SysRebootRpm.htm'] * 2)


if __name__ == '__main__':
    unittest.main(verbosity=2)
