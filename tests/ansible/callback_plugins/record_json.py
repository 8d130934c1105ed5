"""The tests' standard output callback: one JSON document at the end of the
run with every task's result per host, in order, and the recap's counts
(ansible-core ships no JSON callback of its own)."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

from ansible.plugins.callback import CallbackBase
from ansible.vars.clean import module_response_deepcopy, strip_internal_keys

DOCUMENTATION = '''
name: record_json
type: stdout
short_description: every result and the recap as one JSON document
description: For the collection's tests.
'''


class CallbackModule(CallbackBase):
    CALLBACK_VERSION = 2.0
    CALLBACK_TYPE = 'stdout'
    CALLBACK_NAME = 'record_json'

    def __init__(self, *args, **kwargs):
        super(CallbackModule, self).__init__(*args, **kwargs)
        self.tasks = []

    def _record(self, result, status):
        shown = strip_internal_keys(module_response_deepcopy(result._result))
        shown['status'] = status
        self.tasks.append(dict(task=result._task.get_name(), host=result._host.get_name(), result=shown))

    def v2_runner_on_ok(self, result):
        self._record(result, 'ok')

    def v2_runner_on_failed(self, result, ignore_errors=False):
        self._record(result, 'failed')

    def v2_runner_on_skipped(self, result):
        self._record(result, 'skipped')

    def v2_runner_on_unreachable(self, result):
        self._record(result, 'unreachable')

    def v2_playbook_on_stats(self, stats):
        hosts = sorted(stats.processed.keys())
        self._display.display(json.dumps(dict(tasks=self.tasks,
                                              stats=dict((host, stats.summarize(host)) for host in hosts)),
                                         sort_keys=True))
