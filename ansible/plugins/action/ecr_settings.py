# Copyright: the Mrt2_2 authors
# MIT License (see LICENSE in the collection)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

from ansible_collections.ecrwizard.registers.plugins.plugin_utils.source_file import SourceFileAction


class ActionModule(SourceFileAction):
    """Copies src from the controller to the target, then runs the module on it."""
