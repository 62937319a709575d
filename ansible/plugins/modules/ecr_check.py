#!/usr/bin/python
# Copyright: the Mrt2_2 authors
# MIT License (see LICENSE in the collection)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: ecr_check
short_description: Check an exchange file of settings for a register model
description:
  - Checks an exchange file (C(*.xch)) with C(ecr-wizard check), without any register, the way an import
    would read it; it finds the faults that make an import refuse the file, captions too long for the
    register, and values the dialog cannot show on the model.
  - Fails the task when the file has errors; returns its warnings (and shows the first ones) otherwise.
version_added: 1.0.0
author: Mrt2_2 maintainers
options:
  model:
    description:
      - The model to check the file for; the file's own C(ModelNumber) when not given, else the profile's.
    type: int
  profile:
    description:
      - The register profile whose caption limits the file is checked against (C(ecr-wizard --profile)).
    type: path
extends_documentation_fragment:
  - ecrwizard.registers.ecr_wizard
  - ecrwizard.registers.ecr_wizard.source
attributes:
  check_mode:
    support: full
    description: The check changes nothing; it runs in check mode as well.
seealso:
  - module: ecrwizard.registers.ecr_settings
'''

EXAMPLES = r'''
- name: Check the shop's settings for every model in the group before they are applied
  ecrwizard.registers.ecr_check:
    src: files/shop.xch
    model: "{{ ecr.model }}"
  register: checked

- name: Show what the check warned of
  ansible.builtin.debug:
    var: checked.problems
'''

RETURN = r'''
model:
  description: The model the file was checked for.
  returned: always
  type: int
  sample: 57
problems:
  description:
    - The file's problems, errors and warnings, in line order (the first 1,000 of them).
  returned: always
  type: list
  elements: dict
  contains:
    severity:
      description: C(error) or C(warning).
      type: str
    line:
      description: The line, or 0 for the file as a whole.
      type: int
    section:
      description: The section of the entry, or null for a fault of the file's structure.
      type: str
    key:
      description: The key of the entry, or null.
      type: str
    message:
      description: What is wrong, naming the setting by its tab, group and label.
      type: str
error_count:
  description: Every error of the file, listed or not.
  returned: always
  type: int
warning_count:
  description: Every warning of the file, listed or not.
  returned: always
  type: int
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.ecrwizard.registers.plugins.module_utils.ecr_wizard import (
    EcrWizard, EcrWizardError, argument_spec, error_text, file_argument)

# Warnings shown on the task's output; every one is in the result.
SHOWN_WARNINGS = 10


def problems_of(result):
    problems = [dict(problem, severity='error') for problem in result.get('errors') or []]
    problems += [dict(problem, severity='warning') for problem in result.get('warnings') or []]
    return sorted(problems, key=lambda problem: problem.get('line') or 0)


def problem_line(problem):
    where = 'line %s' % problem.get('line')
    if problem.get('section'):
        where += ', [%s] %s' % (problem['section'], problem.get('key'))
    return u'%s: %s' % (where, problem.get('message'))


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(
            with_register=False,
            src=dict(type='path', required=True),
            remote_src=dict(type='bool', default=False),
            model=dict(type='int'),
            profile=dict(type='path'),
        ),
        supports_check_mode=True,
    )
    params = module.params
    if not os.path.isfile(params['src']):
        module.fail_json(msg='src %s is not a file on the target' % params['src'])
    arguments = [file_argument(params['src'])]
    if params['model'] is not None:
        arguments.append('--model=%d' % params['model'])
    if params['profile']:
        arguments.append('--profile=%s' % params['profile'])
    try:
        code, checked = EcrWizard(module).run('check', *arguments)
    except EcrWizardError as e:
        module.fail_json(msg=str(e))
    if code == 2:
        module.fail_json(msg=error_text(checked))
    problems = problems_of(checked)
    result = dict(changed=False, model=checked.get('model'), problems=problems,
                  error_count=checked.get('errorCount', 0), warning_count=checked.get('warningCount', 0))
    if code != 0:
        errors = [problem_line(problem) for problem in problems if problem['severity'] == 'error']
        module.fail_json(msg=u'%s, errors: %d; %s' % (os.path.basename(params['src']), result['error_count'],
                                                      u'; '.join(errors[:SHOWN_WARNINGS])), **result)
    warnings = [problem for problem in problems if problem['severity'] == 'warning']
    for problem in warnings[:SHOWN_WARNINGS]:
        module.warn(problem_line(problem))
    if result['warning_count'] > SHOWN_WARNINGS:
        module.warn(u'%d more warnings: see problems in the result' % (result['warning_count'] - SHOWN_WARNINGS))
    module.exit_json(**result)


if __name__ == '__main__':
    main()
