# The controller's side of a module that reads an exchange file: the file is
# found on the controller (as `copy` finds its src, vault-encrypted or not),
# copied into the task's private temporary folder on the target and handed
# to the module there; the folder goes when the task ends.
#
# Copyright: the Mrt2_2 authors
# MIT License (see LICENSE in the collection)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import os

from ansible.errors import AnsibleAction, AnsibleActionFail, AnsibleError
from ansible.module_utils.common.text.converters import to_text
from ansible.module_utils.parsing.convert_bool import boolean
from ansible.plugins.action import ActionBase


class SourceFileAction(ActionBase):

    TRANSFERS_FILES = True

    def run(self, tmp=None, task_vars=None):
        result = super(SourceFileAction, self).run(tmp, task_vars)
        del tmp
        module_args = self._task.args.copy()
        try:
            if not module_args.get('src'):
                raise AnsibleActionFail('src is required')
            if not boolean(module_args.get('remote_src', False), strict=False):
                module_args['src'] = self._copy_to_target(module_args['src'])
            module_args.pop('remote_src', None)
            result.update(self._execute_module(module_args=module_args, task_vars=task_vars))
        except AnsibleAction as e:
            result.update(e.result)
        finally:
            self._remove_tmp_path(self._connection._shell.tmpdir)
        return result

    def _copy_to_target(self, source):
        try:
            local = self._loader.get_real_file(self._find_needle('files', source), decrypt=True)
        except AnsibleError as e:
            raise AnsibleActionFail(to_text(e))
        try:
            # The file keeps its name, which the module's messages and differences show.
            remote = self._connection._shell.join_path(self._connection._shell.tmpdir, os.path.basename(source))
            self._transfer_file(local, remote)
            self._fixup_perms2((self._connection._shell.tmpdir, remote))
        finally:
            self._loader.cleanup_tmp_file(local)
        return remote
