"""Facts, backup and restore of one router: what each task returns (the
playbook asserts it), what reached the router, and that the backup file is
its owner's alone."""

import json
import os
import stat
import unittest

import harness

ROUTER = '127.0.0.1'


class SingleRouter(unittest.TestCase):
    def test_facts_backup_and_restore(self):
        scratch = harness.Scratch(self)
        emulator = harness.Emulator(self, scratch, downtime_ms=1500)
        os.makedirs(os.path.join(scratch.path, 'backups'))
        inventory = harness.inventory(scratch, {ROUTER: {}})
        run = harness.playbook(
            scratch, harness.PLAYBOOKS + '/single_router.yml', inventory, '--diff', '-v',
            '-e', 'scratch=' + scratch.path, '-e', 'starting_key=' + harness.STARTING_KEY,
            '-e', 'starting_pppoe_password=' + harness.STARTING_PPPOE_PASSWORD, callback='default')
        self.assertEqual(run.status, 0, run.text())
        self.assertEqual(run.stats()[ROUTER]['failures'], 0)
        for secret in (harness.ADMIN_PASSWORD, harness.STARTING_KEY, harness.STARTING_PPPOE_PASSWORD):
            self.assertNotIn(secret, run.text())

        # The channel's change and the restore's, each followed by the
        # reboot; the check-mode restore and the second one sent nothing.
        network = '/userRpm/WlanNetworkRpm.htm?ssid1=Office&channel=%d&'
        sent = [line.split(' ')[1] for line in emulator.changes()]
        self.assertEqual(len(sent), 4, sent)
        self.assertTrue(sent[0].startswith(network % 3), sent)
        self.assertTrue(sent[2].startswith(network % 6), sent)
        self.assertTrue(all(path.startswith('/userRpm/SysRebootRpm.htm?') for path in sent[1::2]), sent)

        backup = os.path.join(scratch.path, 'backups', 'router.json')
        self.assertEqual(stat.S_IMODE(os.stat(backup).st_mode), 0o600)
        with open(backup, encoding='utf-8') as document:
            settings = json.load(document)
        self.assertEqual((settings['wireless']['channel'], settings['wireless']['key']), (6, harness.STARTING_KEY))
        self.assertEqual(os.listdir(os.path.join(scratch.path, 'backups')), ['router.json'])

    def test_restore_fails_on_what_it_cannot_write_back_but_the_addresses_a_line_gives(self):
        scratch = harness.Scratch(self)
        emulator = harness.Emulator(self, scratch)
        backup = harness.read_router(ROUTER, 'backup')
        # (what the file holds unlike the router, the task's status, the
        # row that says so and its result); the router's connection is
        # dynamic.
        cases = (
            ('another WAN address on a dynamic line', {('wan', 'ip'): '100.64.10.99'}, 'ok',
             'wan_addresses', 'from-the-line'),
            ('another WAN address on a static line', {('wan', 'ip'): '100.64.10.99', ('wan', 'type'): 'static'},
             'failed', 'wan_addresses', 'not-restorable'),
            ('a WEP setting', {('wireless', 'security'): 'wep'}, 'failed', 'security', 'not-restorable'),
        )
        for what, differences, status, setting, row_result in cases:
            with self.subTest(what):
                document = json.loads(json.dumps(backup))
                for (section, member), value in differences.items():
                    document[section][member] = value
                path = scratch.json('variant.json', document)
                inventory = harness.inventory(scratch, {ROUTER: {'backup_file': path}})
                run = harness.playbook(scratch, harness.PLAYBOOKS + '/restore_file.yml', inventory, '--check')
                result = run.results(ROUTER)[0]
                self.assertEqual(result['status'], status, result)
                rows = dict((row['setting'], row['result']) for row in result['settings'])
                self.assertEqual(rows[setting], row_result)
                if status == 'failed':
                    self.assertIn('%s not-restorable' % setting, result['msg'])
                else:
                    self.assertIn(setting, ' '.join(result['warnings']))
        self.assertEqual(emulator.changes(), [])


if __name__ == '__main__':
    unittest.main(verbosity=2)
