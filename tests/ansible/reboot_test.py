"""wr745n_reboot returns once the router is back, fails when it is not back
in time, and in check mode sends nothing; the modules that change settings
wait for each restart the same way, also for a router that answers late
while it restarts."""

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

    def test_changes_wait_for_a_router_that_answers_late_while_it_restarts(self):
        scratch = harness.Scratch(self)
        emulator = harness.Emulator(self, scratch, routers=2, downtime_ms=3000, reboot_slow=True)
        inventory = harness.inventory(scratch, {BACK_IN_TIME: {'restart_wait': 30},
                                                NOT_BACK_IN_TIME: {'restart_wait': 1}},
                                      group_vars={'wifi_key': 'a-new-key-42'})
        run = harness.playbook(scratch, harness.PLAYBOOKS + '/restart.yml', inventory)

        self.assertEqual(run.stats()[BACK_IN_TIME]['failures'], 0, run.results(BACK_IN_TIME))
        self.assertEqual([result['changes'] for result in run.results(BACK_IN_TIME)],
                         [['channel', 'security'], ['type']])
        wireless = harness.read_router(BACK_IN_TIME, 'wifi')
        self.assertEqual((wireless['channel'], wireless['key']), (11, 'a-new-key-42'))
        self.assertEqual(harness.read_router(BACK_IN_TIME, 'wan')['type'], 'static')

        # Not back within its wait: the channel was sent, nothing after it.
        failure = run.failure(NOT_BACK_IN_TIME)
        self.assertEqual(failure['outcome'], 'unreachable', failure)
        self.assertIn('has not answered again within 1 s', failure['msg'])
        self.assertEqual((failure['changed'], failure['changes']), (True, ['channel']))
        self.assertEqual(len(run.results(NOT_BACK_IN_TIME)), 1)
        sent = [line.split(' ')[1].split('?')[0] for line in emulator.changes()]
        self.assertEqual(sent.count('/userRpm/SysRebootRpm.htm'), 4, sent)


if __name__ == '__main__':
    unittest.main(verbosity=2)
