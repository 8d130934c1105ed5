"""The collection as its users read it: ansible-doc renders every module,
and documents exactly the options each module takes, with their types,
defaults and choices; ansible-lint (offline, inside the private network)
passes the example playbooks."""

import importlib
import json
import os
import shutil
import subprocess
import sys
import unittest

import harness

sys.path.insert(0, harness.COLLECTIONS)


class ArgumentsTaken(Exception):
    pass


def options_taken(name):
    """The options a module declares, by running its main() up to the
    making of its AnsibleModule."""
    module = importlib.import_module('ansible_collections.zolvex.wr745n.plugins.modules.' + name)
    taken = {}

    def capture(argument_spec, **_):
        taken.update(argument_spec)
        raise ArgumentsTaken()

    original = module.AnsibleModule
    module.AnsibleModule = capture
    try:
        module.main()
    except ArgumentsTaken:
        pass
    finally:
        module.AnsibleModule = original
    return taken


def ansible(scratch, *argv):
    return subprocess.run(list(argv), env=harness.environment(scratch, callback='default'),
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300,
                          check=False)


class Documentation(unittest.TestCase):
    def test_every_module_documents_the_options_it_takes(self):
        scratch = harness.Scratch(self)
        listed = ansible(scratch, 'ansible-doc', '--list', '--json', 'zolvex.wr745n')
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertEqual(sorted(json.loads(listed.stdout)),
                         sorted('zolvex.wr745n.' + name for name in harness.MODULES))
        for name in harness.MODULES:
            with self.subTest(name):
                shown = ansible(scratch, 'ansible-doc', 'zolvex.wr745n.' + name)
                self.assertEqual((shown.returncode, shown.stderr), (0, ''))
                for section in ('OPTIONS', 'NOTES', 'EXAMPLES', 'RETURN VALUES', 'WR745N_PASSWORD'):
                    self.assertIn(section, shown.stdout)
                document = ansible(scratch, 'ansible-doc', '--json', 'zolvex.wr745n.' + name)
                documented = json.loads(document.stdout)['zolvex.wr745n.' + name]['doc']['options']
                taken = options_taken(name)
                self.assertEqual(sorted(documented), sorted(taken))
                for option, declared in taken.items():
                    doc = documented[option]
                    self.assertEqual(doc.get('type', 'str'), declared.get('type', 'str'), option)
                    self.assertEqual(doc.get('default'), declared.get('default'), option)
                    self.assertEqual(doc.get('choices'), declared.get('choices'), option)
                    self.assertEqual(bool(doc.get('required')), bool(declared.get('required')), option)
                    if any(word in option for word in ('password', 'key')) and option != 'update_key':
                        self.assertTrue(declared.get('no_log'), option + ' is a secret')

    def test_ansible_lint_passes_the_example_playbooks(self):
        scratch = harness.Scratch(self)
        examples = os.path.join(scratch.path, 'examples')
        shutil.copytree(harness.EXAMPLES, examples)
        # ansible-lint 6.13 takes its collections from the directory above
        # the one ANSIBLE_COLLECTIONS_PATH names (ansible-core accepts
        # either).
        env = harness.environment(scratch, callback='default', extra={
            'ANSIBLE_COLLECTIONS_PATH': os.path.join(harness.COLLECTIONS, 'ansible_collections')})
        playbooks = sorted(name for name in os.listdir(examples) if name != 'inventory.yml')
        lint = subprocess.run(['ansible-lint', '--offline', '--strict', '--nocolor'] + playbooks,
                              cwd=examples, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=300, check=False)
        report = lint.stdout + lint.stderr
        self.assertEqual(lint.returncode, 0, report)
        self.assertIn('0 failure(s), 0 warning(s) on %d files' % len(playbooks), report)
        self.assertNotIn('Unable to resolve', report)


if __name__ == '__main__':
    unittest.main(verbosity=2)
