#!/usr/bin/python
# Copyright: the Mrt2_2 authors
# MIT License (see LICENSE in the collection)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: ecr_settings
short_description: Apply an exchange file of settings to a fiscal register
description:
  - Applies the settings of an exchange file (C(*.xch)) to one register through C(ecr-wizard import),
    the import of the settings dialog, after comparing the two with C(ecr-wizard diff).
  - The task reports a change exactly when the register differs from the file in a setting the import
    writes, one the file holds and the register has. The file's identity (section C(ECR)) is never written.
  - Every import runs with a backup of what it will overwrite. When the register refuses an entry part-way,
    that backup is written back and the task fails, saying whether that succeeded.
  - Passwords never appear in the results; the differences show them as C(••••).
version_added: 1.0.0
author: Mrt2_2 maintainers
options:
  backup:
    description:
      - Before the import, export the whole register into an exchange file on the target, returned as
        C(backup_file) (for M(ansible.builtin.fetch), or for C(ecr-wizard import) to undo the change later).
      - The import keeps its own backup of what it overwrites in any case, to write it back on a refusal.
    type: bool
    default: false
  backup_dir:
    description:
      - The folder on the target for the backup, made when missing.
      - The folder of C(state) when not given; for a register on C(bus), the home folder of the module's user.
    type: path
extends_documentation_fragment:
  - ecrwizard.registers.ecr_wizard
  - ecrwizard.registers.ecr_wizard.source
  - ecrwizard.registers.ecr_wizard.register
attributes:
  check_mode:
    support: full
    description: Runs only the comparison; nothing is copied onto the register.
  diff_mode:
    support: full
    description: The differences as C(before) (the register) and C(after) (the file), one line per setting.
notes:
  - Check mode cannot know which differing settings the register holds read-only; such a setting is
    reported as a change, and after an apply it is returned in C(unapplied) with a warning.
seealso:
  - module: ecrwizard.registers.ecr_check
  - module: ecrwizard.registers.ecr_facts
'''

EXAMPLES = r'''
- name: Apply the shop's settings, keeping what they replace
  ecrwizard.registers.ecr_settings:
    src: files/shop.xch
    state: /var/lib/ecr/register.xch
    backup: true
  register: applied

- name: Bring the backup to the controller
  ansible.builtin.fetch:
    src: "{{ applied.backup_file }}"
    dest: "backups/{{ inventory_hostname }}.xch"
    flat: true
  when: applied.backup_file is defined

- name: Apply them to a register whose driver serves it on the system bus
  ecrwizard.registers.ecr_settings:
    src: files/shop.xch
    bus: org.ecrwizard.Driver.Counter1
    bus_address: unix:path=/run/dbus/system_bus_socket
'''

RETURN = r'''
changes:
  description: The settings the import changes (check mode) or changed, in the order of the dialog's tabs.
  returned: always
  type: list
  elements: dict
  contains:
    section:
      description: C(Values), C(Captions) or C(Pictures).
      type: str
    key:
      description: The entry's key in its section.
      type: str
    place:
      description: Where the dialog shows the setting (tab, group and label, or the grid's row and column).
      type: str
    before:
      description: The register's value as the dialog shows it (a password as C(••••)).
      type: str
    after:
      description: The file's value as the dialog shows it (a password as C(••••)).
      type: str
  sample:
    - section: Values
      key: "40"
      place: "Основные › Общее › Работа с принтером ПД"
      before: "Разрешена"
      after: "Запрещена"
backup_file:
  description: The export of the whole register made before the import.
  returned: when C(backup=true) and the register differed from the file
  type: str
  sample: /var/lib/ecr/register.2027-01-02T101500.xch
rollback:
  description:
    - After a refusal part-way, C(done) (what the import had changed was written back), C(failed) (the
      register refused that too) or C(none) (nothing had been written).
  returned: when the import failed
  type: str
  sample: done
rollback_file:
  description:
    - The import's backup of what it overwrote, kept when it could not be written back (for a later
      C(ecr-wizard import), as the message says).
  returned: when writing the backup back failed, or the import ended without a result
  type: str
written:
  description: Entries the register took, per section (C(values), C(captions), C(pictureEntries)).
  returned: when the import ran
  type: dict
passed_over:
  description: Entries the import passed over because the register lacks the setting or holds it read-only.
  returned: when the import ran
  type: dict
unapplied:
  description: Settings that still differ from the file after the import (held read-only by the register).
  returned: when the import ran
  type: list
  elements: dict
'''

import os
import shutil
import tempfile
import time

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.ecrwizard.registers.plugins.module_utils.ecr_wizard import (
    REGISTER_MUTUALLY_EXCLUSIVE, REGISTER_REQUIRED_BY, REGISTER_REQUIRED_ONE_OF, EcrWizard, EcrWizardError,
    argument_spec, changes_of, diff_texts, error_text, file_argument, register_arguments)


def register_name(params):
    return params['state'] or params['bus']


def pending_changes(wizard, source, register):
    code, result = wizard.run('diff', file_argument(source), *register)
    differences = result.get('differences')
    if code not in (0, 1) or differences is None:
        raise EcrWizardError('ecr-wizard diff failed: %s' % error_text(result))
    # Exit code 1 says that the sides differ, 0 that they are equal.
    if (code == 1) != bool(differences):
        raise EcrWizardError('ecr-wizard diff exited %d, but the differences in its result number %d'
                             % (code, len(differences)))
    return changes_of(differences)


def backup_path(params):
    folder = params['backup_dir']
    if not folder:
        folder = os.path.dirname(os.path.abspath(params['state'])) if params['state'] else os.path.expanduser('~')
    if not os.path.isdir(folder):
        os.makedirs(folder, 0o700)
    name = os.path.basename(register_name(params))
    if name.endswith('.xch'):
        name = name[:-len('.xch')]
    stem = os.path.join(folder, '%s.%s' % (name, time.strftime('%Y-%m-%dT%H%M%S')))
    path, number = stem + '.xch', 1
    while os.path.exists(path):
        path, number = '%s-%d.xch' % (stem, number), number + 1
    return path


def keep_backup(module, wizard, register, result):
    """Exports the whole register before the import, for the user to keep."""
    try:
        path = backup_path(module.params)
        code, exported = wizard.run('export', file_argument(path), *register)
        failure = None if code == 0 else error_text(exported)
    except (EcrWizardError, OSError) as e:
        failure = str(e)
    if failure:
        module.fail_json(msg='The register could not be backed up, nothing was imported: %s' % failure,
                         **dict(result, changed=False))
    result['backup_file'] = path


def import_file(module, wizard, source, register, result):
    """Imports the file with a backup of what it overwrites, which the import writes back on a refusal."""
    folder = tempfile.mkdtemp(prefix='ecr-settings-')
    rollback_file = os.path.join(folder, 'overwritten.xch')
    keep = False
    try:
        try:
            code, imported = wizard.run('import', file_argument(source), '--backup=%s' % rollback_file, *register)
        except EcrWizardError as e:
            # The run ended without saying what it did: what it saved stays.
            keep = os.path.exists(rollback_file)
            if keep:
                result['rollback_file'] = rollback_file
            module.fail_json(msg=str(e), **result)
        result.update(written=imported.get('written'), passed_over=imported.get('passedOver'))
        if code == 0:
            return
        rollback = (imported.get('backup') or {}).get('rollback') or 'none'
        # Written back, or refused before the first write: the register is as it was.
        result.update(rollback=rollback, changed=rollback == 'failed')
        keep = rollback == 'failed' and os.path.exists(rollback_file)
        if keep:
            result['rollback_file'] = rollback_file
        module.fail_json(msg=error_text(imported), **result)
    finally:
        if not keep:
            shutil.rmtree(folder, ignore_errors=True)


def apply(module):
    params = module.params
    source = params['src']
    if not os.path.isfile(source):
        module.fail_json(msg='src %s is not a file on the target' % source)
    wizard = EcrWizard(module)
    register = register_arguments(params)
    try:
        changes = pending_changes(wizard, source, register)
    except EcrWizardError as e:
        module.fail_json(msg=str(e))
    result = dict(changed=bool(changes), changes=changes)
    if module._diff:
        result['diff'] = diff_texts(changes, register_name(params), os.path.basename(source))
    if not changes or module.check_mode:
        module.exit_json(**result)

    if params['backup']:
        keep_backup(module, wizard, register, result)
    import_file(module, wizard, source, register, result)
    try:
        result['unapplied'] = pending_changes(wizard, source, register)
    except EcrWizardError as e:
        module.fail_json(msg='The import ran, but the register could not be compared with the file after it: %s' % e, **result)
    for change in result['unapplied']:
        module.warn(u'The register did not take %s (%s stays)' % (change['place'], change['before']))
    module.exit_json(**result)


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(
            src=dict(type='path', required=True),
            remote_src=dict(type='bool', default=False),
            backup=dict(type='bool', default=False),
            backup_dir=dict(type='path'),
        ),
        mutually_exclusive=REGISTER_MUTUALLY_EXCLUSIVE,
        required_one_of=REGISTER_REQUIRED_ONE_OF,
        required_by=REGISTER_REQUIRED_BY,
        supports_check_mode=True,
    )
    try:
        apply(module)
    except OSError as e:
        # A folder for the backups or the temporary one that cannot be made.
        module.fail_json(msg='ecr_settings: %s' % e)


if __name__ == '__main__':
    main()
