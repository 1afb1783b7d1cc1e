// validate_bill_of_materials.js FILE: validates FILE against the CycloneDX 1.5 JSON schema, strict
// (no property the format does not define), with the format's own library as
// scripts/install-packages.sh installs it for the machine's node. Prints what is wrong.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const globalModules = execFileSync('npm', ['root', '--global'], { encoding: 'utf8' }).trim();
const { Spec, Validation } = require(path.join(globalModules, '@cyclonedx', 'cyclonedx-library'));

const file = process.argv[2];
const validator = new Validation.JsonStrictValidator(Spec.Version.v1dot5);
validator.validate(fs.readFileSync(file, 'utf8')).then(
  (errors) => {
    if (errors !== null) {
      console.error(`${file} is not valid CycloneDX 1.5 JSON:\n${JSON.stringify(errors, null, 2)}`);
      process.exit(1);
    }
    console.log(`${file}: valid CycloneDX 1.5 JSON`);
  },
  (error) => {
    console.error(`validate_bill_of_materials: ${error}`);
    process.exit(2);
  });
