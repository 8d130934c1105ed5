# Copyright: 2026 Zolvex
"""The action of every module of the collection: the module runs as usual,
with `address` defaulting to the inventory host's name, which a module
cannot see for itself; a result that holds secrets read from the router
(`secrets`) is hidden from the output as with no_log, which a module cannot
ask for itself."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

from ansible.plugins.action import ActionBase
from ansible.utils.vars import merge_hash


class ActionModule(ActionBase):
    TRANSFERS_FILES = False

    def run(self, tmp=None, task_vars=None):
        self._supports_check_mode = True
        self._supports_async = True
        result = super(ActionModule, self).run(tmp, task_vars)
        del tmp
        arguments = dict(self._task.args)
        if arguments.get('address') is None:
            arguments['address'] = (task_vars or {}).get('inventory_hostname')
        wrap_async = self._task.async_val and not self._connection.has_native_async
        result = merge_hash(result, self._execute_module(module_args=arguments, task_vars=task_vars,
                                                         wrap_async=wrap_async))
        if not wrap_async:
            self._remove_tmp_path(self._connection._shell.tmpdir)
        if 'secrets' in result:
            result['_ansible_no_log'] = True
        return result
