#!/usr/bin/python
# Copyright: the Mrt2_2 authors
# MIT License (see LICENSE in the collection)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: ecr_facts
short_description: The identity and settings of a fiscal register as facts
description:
  - Reads the whole register with C(ecr-wizard describe), which exports it into memory and names every
    setting through the settings catalogue, as the dialog shows it.
  - Sets the fact C(ecr), which holds the model, the serial number and the rest of the register's identity,
    and every setting by tab, group and label with its value as the dialog shows it, so that a play can
    branch on the model or on a setting.
  - Passwords are never returned; they read C(••••) and have no raw value.
version_added: 1.0.0
author: Mrt2_2 maintainers
extends_documentation_fragment:
  - ecrwizard.registers.ecr_wizard
  - ecrwizard.registers.ecr_wizard.register
attributes:
  check_mode:
    support: full
    description: Reading changes nothing; it runs in check mode as well.
  facts:
    support: full
seealso:
  - module: ecrwizard.registers.ecr_settings
'''

EXAMPLES = r'''
- name: Read the register
  ecrwizard.registers.ecr_facts:
    state: /var/lib/ecr/register.xch

- name: Only registers of model 57 print the new footer
  ansible.builtin.debug:
    msg: "{{ inventory_hostname }}: {{ ecr.model }}, serial number {{ ecr.serial_number }}"
  when: ecr.model == 57

- name: The value of one setting, by its place in the dialog
  ansible.builtin.debug:
    msg: "{{ (ecr.settings | selectattr('place', 'equalto', 'Основные › Общее › Номер ККМ в магазине') | first).value }}"
'''

RETURN = r'''
ansible_facts:
  description: The fact C(ecr).
  returned: always
  type: complex
  contains:
    ecr:
      description: The register.
      type: complex
      contains:
        model:
          description: The model number.
          type: int
          sample: 57
        serial_number:
          description: The serial number, or null when the register names none.
          type: str
          sample: "00570001"
        identity:
          description: Section C(ECR) of the register's export, each key with its value as shown.
          type: dict
          sample: {"ModelNumber": "57", "SerialNumber": "00570001", "Fiscal": "да"}
        settings:
          description: Every setting an export holds, in the order of the dialog's tabs and controls.
          type: list
          elements: dict
          contains:
            section:
              description: C(Values) or C(Captions).
              type: str
            key:
              description: The purpose number, the entry's key in its section.
              type: int
            tab:
              description: The tab, or null for a setting no page shows.
              type: str
            group:
              description: The group around the control, or null.
              type: str
            row:
              description: A grid's row and column, or null.
              type: str
            label:
              description: The label beside the control, or the grid column's heading.
              type: str
            place:
              description: Tab, group, row and label joined as the dialog's messages name the setting.
              type: str
            value:
              description: The value as the dialog shows it (a password as C(••••)); null when the register lacks it.
              type: str
            raw:
              description: The entry as the exchange file holds it; null for a password and a setting the register lacks.
              type: str
        pictures:
          description: The pictures the register stores, as C(ecr-wizard describe) reports them.
          type: dict
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.ecrwizard.registers.plugins.module_utils.ecr_wizard import (
    REGISTER_MUTUALLY_EXCLUSIVE, REGISTER_REQUIRED_BY, REGISTER_REQUIRED_ONE_OF, EcrWizard, EcrWizardError,
    argument_spec, error_text, register_arguments)

SETTING_KEYS = ('section', 'key', 'tab', 'group', 'row', 'label', 'place', 'value', 'raw')


def facts_of(sheet):
    identity = dict((entry['key'], entry['value']) for entry in sheet.get('identity') or [])
    settings = [dict((key, setting.get(key)) for key in SETTING_KEYS) for setting in sheet.get('settings') or []]
    return dict(model=sheet.get('model'), serial_number=identity.get('SerialNumber'), identity=identity,
                settings=settings, pictures=sheet.get('pictures'))


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(),
        mutually_exclusive=REGISTER_MUTUALLY_EXCLUSIVE,
        required_one_of=REGISTER_REQUIRED_ONE_OF,
        required_by=REGISTER_REQUIRED_BY,
        supports_check_mode=True,
    )
    try:
        code, described = EcrWizard(module).run('describe', *register_arguments(module.params))
    except EcrWizardError as e:
        module.fail_json(msg=str(e))
    if code != 0 or not described.get('sheet'):
        module.fail_json(msg='The register could not be read: %s' % error_text(described))
    module.exit_json(changed=False, ansible_facts=dict(ecr=facts_of(described['sheet'])))


if __name__ == '__main__':
    main()
