// The assessment service as the page meets it in Chromium, inside the shell double: a learner's library
// card counts the assessments the demo cloud carries, and with the browser's own fetch, as the library's
// assessment tiles read, the page reads an assessment, its attempts, and its offline document by byte
// range at the signed address it was handed, across origins.
import { demoId } from '@lumenleaf/servers';
import { expect, test } from '../harness/fixtures';
import { startSignedIn, withNativeHttp, withShellDouble } from '../harness/session';

const SAM = 'sam.lee@riverbend.example';
const PERSUASIVE = demoId('assessment:Persuasive Writing');

test('a learner reads an assessment, their attempts and its offline document by range from the page', async ({ page, servers }) => {
  await withShellDouble(page);
  await withNativeHttp(page);
  const { accessToken } = await startSignedIn(page, servers, SAM);
  await page.goto(`${servers.url('page')}/`);
  await expect(page.getByRole('region', { name: 'Year 9 English', exact: true })).toContainText('1 assessment group · 2 assessments');

  const read = await page.evaluate(
    async ({ api, token, id }) => {
      const headers = { Authorization: `Bearer ${token}`, Accept: 'application/json' };
      const assessment = (await (await fetch(`${api}/api/ab/wc/assessment/${id}`, { headers })).json()).result;
      const attempts = (await (await fetch(`${api}/api/ab/wc/attempt/search?assessmentId=${id}`, { headers })).json()).result;
      const file = await fetch(assessment.uploadDocs[0].presignedURL, { headers: { Range: 'bytes=0-4' } });
      return { name: assessment.name, attempts: attempts.length, status: file.status, range: file.headers.get('content-range'), start: await file.text() };
    },
    { api: servers.url('api'), token: accessToken, id: PERSUASIVE },
  );
  expect(read).toMatchObject({ name: 'Persuasive Writing', attempts: 2, status: 206, start: '%PDF-' });
  expect(read.range).toMatch(/^bytes 0-4\/\d+$/);
});
