# Copyright: the Mrt2_2 authors
# MIT License (see LICENSE in the collection)

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):

    # Options of every module of the collection.
    DOCUMENTATION = r'''
options:
  executable:
    description:
      - The C(ecr-wizard) program on the target.
      - Found on the target's C(PATH) when not given.
    type: path
  language:
    description:
      - The language of the texts C(ecr-wizard) returns (places, values and messages).
      - When not given, the language of the target's environment (C(LANG) and the like), as
        C(ecr-wizard) itself chooses it.
    type: str
    choices: [ru, en]
requirements:
  - ecr-wizard (the Debian package C(ecr-wizard)) on the target
'''

    # Options of the modules that work on one register.
    REGISTER = r'''
options:
  state:
    description:
      - The state file of a virtual register, as C(ecr-wizard --state) takes it.
      - Exactly one of C(state) and C(bus) names the register.
    type: path
  profile:
    description:
      - The profile a virtual register starts from when its C(state) file does not exist yet
        (C(ecr-wizard --profile)); the built-in register when not given.
    type: path
  bus:
    description:
      - The D-Bus name under which a driver program serves the register (C(ecr-wizard --bus)).
    type: str
  bus_address:
    description:
      - The bus of C(bus) when it is not the session bus, such as C(unix:path=/run/ecr/bus).
    type: str
  bus_timeout:
    description:
      - How long, in milliseconds, one call of the driver on the bus may take (15000 when not given).
    type: int
'''

    # The exchange file of the modules whose action copies it from the controller.
    SOURCE = r'''
options:
  src:
    description:
      - The exchange file on the controller, looked for as M(ansible.builtin.copy) looks for its C(src)
        (it may be vault-encrypted); it is copied into the task's private temporary folder on the target,
        which goes when the task ends.
      - With C(remote_src=true), a file already on the target.
    type: path
    required: true
  remote_src:
    description:
      - Whether C(src) is on the target rather than on the controller.
    type: bool
    default: false
'''
