"""The collection's example site.yml over 20 emulated routers, the last of
them given a wrong password: check mode first, then two real runs and check
mode again, as an operator would run them."""

import glob
import os
import unittest

import harness

ROUTERS = 20
WRONG_PASSWORD = 'not-the-admin-pw'
NEW_KEY = 'lab-wifi-key-9d2'
NEW_PPPOE_PASSWORD = 'lab-pppoe-pw-4k7'
SECRETS = (harness.ADMIN_PASSWORD, WRONG_PASSWORD, NEW_KEY, NEW_PPPOE_PASSWORD,
           harness.STARTING_KEY, harness.STARTING_PPPOE_PASSWORD)


def address(number):
    return '127.0.1.%d' % number


class FleetPlaybook(unittest.TestCase):
    def setUp(self):
        self.scratch = harness.Scratch(self)
        self.emulator = harness.Emulator(self, self.scratch, routers=ROUTERS, downtime_ms=2000)
        hosts = dict((address(n), {'wifi_name': 'Lab-%d' % n, 'pppoe_account': 'lab%d@isp.example' % n})
                     for n in range(1, ROUTERS + 1))
        self.wrong = address(ROUTERS)
        hosts[self.wrong]['wr745n_password'] = WRONG_PASSWORD
        self.good = [address(n) for n in range(1, ROUTERS)]
        self.inventory = harness.inventory(self.scratch, hosts, {'wifi_channel': 11})
        self.secrets = self.scratch.json('secrets.json', {'wifi_key': NEW_KEY,
                                                          'pppoe_password': NEW_PPPOE_PASSWORD})
        self.tool_directory, self.command_lines = harness.recording_wr745nctl(self.scratch)
        self.site = harness.example(self.scratch, 'site.yml')

    def play(self, *options, callback='json'):
        return harness.playbook(self.scratch, self.site, self.inventory,
                                '-e', '@' + self.secrets, *options, callback=callback,
                                path_first=self.tool_directory)

    def assert_holds_no_secret(self, text, what):
        for secret in SECRETS:
            self.assertNotIn(secret, text, '%s shows a secret' % what)

    def assert_wrong_password_fails_alone(self, run, changed_each):
        stats = run.stats()
        self.assertEqual(run.status, 2, run.text())
        for host in self.good:
            self.assertEqual((stats[host]['failures'], stats[host]['changed']), (0, changed_each), host)
        self.assertEqual(stats[self.wrong]['failures'], 1)
        self.assertEqual(stats[self.wrong]['changed'], 0)

    def test_first_run_changes_the_fleet_and_check_mode_and_second_run_send_no_form(self):
        # Check mode on the fresh fleet, as the operator sees it: both
        # settings would change on every router but the one that refuses
        # the login, the diff shows no secret, and no form is sent.
        check = self.play('--check', '--diff', '-v', callback='default')
        self.assert_wrong_password_fails_alone(check, 2)
        self.assertIn('"key": "(hidden, changes)"', check.out)
        self.assertIn('fatal: [%s]: FAILED!' % self.wrong, check.out)
        self.assertIn('credentials-refused: ', check.out)
        self.assert_holds_no_secret(check.text(), 'the check run')
        self.assertEqual(self.emulator.changes(), [])

        first = self.play('--diff')
        self.assert_wrong_password_fails_alone(first, 2)
        failure = first.failure(self.wrong)
        self.assertEqual(failure['outcome'], 'credentials-refused')
        self.assertTrue(failure['msg'].startswith('credentials-refused: '), failure['msg'])
        wifi = first.results(self.good[0])[0]
        self.assertEqual(wifi['changes'], ['name', 'channel', 'security'])
        self.assertEqual(wifi['diff']['before']['name'], 'Office')
        self.assert_holds_no_secret(first.text(), 'the first run')
        self.assertTrue(self.emulator.changes())
        for host in self.good:
            wireless = harness.read_router(host, 'wifi')
            self.assertEqual((wireless['name'], wireless['channel'], wireless['security'], wireless['key']),
                             ('Lab-%s' % host.split('.')[-1], 11, 'psk2', NEW_KEY), host)
            wan = harness.read_router(host, 'wan')
            self.assertEqual((wan['type'], wan['pppoe_account'], wan['pppoe_password']),
                             ('pppoe', 'lab%s@isp.example' % host.split('.')[-1], NEW_PPPOE_PASSWORD), host)
        untouched = harness.read_router(self.wrong, 'wifi')
        self.assertEqual((untouched['name'], untouched['channel']), ('Office', 6))

        # Secrets reached wr745nctl through its environment and a private
        # file that is gone: never on its command line.
        with open(self.command_lines, encoding='utf-8') as log:
            lines = log.read().splitlines()
        self.assert_holds_no_secret('\n'.join(lines), 'a command line of wr745nctl')
        secret_files = [line.split() for line in lines if line.startswith('secret-file ')]
        self.assertEqual(len(secret_files), 2 * len(self.good))
        for _, file_mode, directory_mode, directory in secret_files:
            self.assertEqual((file_mode, directory_mode), ('600', '700'))
            self.assertFalse(os.path.exists(directory))
        self.assertEqual(glob.glob(os.path.join(self.scratch.path, 'tmp', 'wr745n-ansible-*')), [])

        since = len(self.emulator.requests())
        second = self.play()
        self.assert_wrong_password_fails_alone(second, 0)
        check_again = self.play('--check')
        self.assert_wrong_password_fails_alone(check_again, 0)
        self.assertEqual(self.emulator.changes(since), [])


if __name__ == '__main__':
    unittest.main(verbosity=2)
